/*
 * Asks Qt for the primary screen's size on each call and returns a default Size when there is
 * none.
 */
#include "platform/qt/QtScreen.h"

#include <QGuiApplication>
#include <QScreen>

namespace scribo::platform::qt {

Size QtScreen::ScreenSize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    const QSize size = screen->geometry().size();
    return {size.width(), size.height()};
}

} // namespace scribo::platform::qt
