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

TSignOnForm::TSignOnForm() {
    setObjectName("SignOnForm");
    setWindowTitle("SignOnForm");
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(ScreenGeometry());
}

platform::Canvas& TSignOnForm::InkCanvas() {
    if (!Canvas_) {
        Canvas_ = std::make_unique<platform::qt::ImageCanvas>(SizeOf(ScreenGeometry()));
        Canvas_->SetChangedHandler([this](const platform::Rect& r) { update(r.Left, r.Top, r.Width(), r.Height()); });
    }
    return *Canvas_;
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
    // The screen may have changed size since the last capture.
    if (Canvas_ && Canvas_->GetSize() != SizeOf(geometry)) Canvas_.reset();
    InkCanvas();
}

void TSignOnForm::Hide() {
    hide();
    Canvas_.reset();
    BackImage_ = QImage();
}

void TSignOnForm::Show() {
    setGeometry(ScreenGeometry());
    show();
    raise();
}

// The screen picture is painted onto the ink canvas once; the ink drawn afterwards stays on it
// until the next call.
void TSignOnForm::PaintBackground() {
    if (!Canvas_) return;
    QImage& ink = Canvas_->Image();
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
    if (!Canvas_) return;
    QPainter painter(this);
    painter.drawImage(event->rect(), Canvas_->Image(), event->rect());
}

void TSignOnForm::mousePressEvent(QMouseEvent*) {
    if (OnCommand) OnCommand(cmSignFocus);
}

} // namespace scribo
