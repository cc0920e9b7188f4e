/*
 * Puts the canvas's image on the clipboard without its alpha channel; another kind of canvas makes
 * the reference cast throw std::bad_cast.
 */
#include "platform/qt/QtPictureClipboard.h"

#include "platform/qt/ImageCanvas.h"

#include <QClipboard>
#include <QGuiApplication>

namespace scribo::platform::qt {

void QtPictureClipboard::SetPicture(const Canvas& picture) {
    const auto& image = dynamic_cast<const ImageCanvas&>(picture);
    QGuiApplication::clipboard()->setImage(image.Image().convertToFormat(QImage::Format_RGB888));
}

} // namespace scribo::platform::qt
