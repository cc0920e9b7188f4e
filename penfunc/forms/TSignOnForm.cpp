#include "penfunc/forms/TSignOnForm.h"

#include "core/CommandCodes.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace scribo {

namespace {

QRect ScreenGeometry() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

platform::Size SizeOf(const QRect& r) { return {r.width(), r.height()}; }

} // namespace

TSignOnForm::TSignOnForm() : Canvas_(SizeOf(ScreenGeometry())) {
    setObjectName("SignOnForm");
    setWindowTitle("SignOnForm");
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(ScreenGeometry());
    Canvas_.SetChangedHandler([this](const platform::Rect& r) { update(r.Left, r.Top, r.Width(), r.Height()); });
}

void TSignOnForm::CaptureScreen() {
    const QRect geometry = ScreenGeometry();
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap grab = screen ? screen->grabWindow(0) : QPixmap();
    BackImage_ = grab.isNull() ? QImage() : grab.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (BackImage_.size() != geometry.size()) {
        // Nothing to grab (no screen, or a platform that cannot): a plain white sheet instead.
        BackImage_ = QImage(geometry.size(), QImage::Format_ARGB32_Premultiplied);
        BackImage_.fill(Qt::white);
    }
}

void TSignOnForm::Show() {
    setGeometry(ScreenGeometry());
    show();
    raise();
}

// The screen picture is painted onto the ink canvas once; the ink drawn afterwards stays on it
// until the next call.
void TSignOnForm::PaintBackground() {
    QImage& ink = Canvas_.Image();
    QPainter painter(&ink);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (BackImage_.isNull())
        ink.fill(Qt::white);
    else
        painter.drawImage(0, 0, BackImage_);
    painter.end();
    update();
}

void TSignOnForm::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), Canvas_.Image(), event->rect());
}

void TSignOnForm::mousePressEvent(QMouseEvent*) {
    if (OnCommand) OnCommand(cmSignFocus);
}

} // namespace scribo
