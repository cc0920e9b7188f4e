#include "platform/x11/X11OverlayWindow.h"

#include "platform/x11/RootImage.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include <stdexcept>
#include <vector>

namespace scribo::platform::x11 {

namespace {

_XDisplay* QtDisplay() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display()) throw std::logic_error("the X11 overlay needs a QApplication on the xcb platform");
    return x11->display();
}

QRect ToQRect(const Rect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

std::vector<XRectangle> ToXRectangles(const QRegion& region) {
    std::vector<XRectangle> out;
    for (const QRect& r : region)
        out.push_back({static_cast<short>(r.x()), static_cast<short>(r.y()), static_cast<unsigned short>(r.width()),
                       static_cast<unsigned short>(r.height())});
    return out;
}

} // namespace

// Shows the canvas image; the window sits at the screen's origin, so widget and canvas
// coordinates are the same.
class X11OverlayWindow::Widget : public QWidget {
public:
    Widget(const QImage& image, bool translucent)
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint |
                               Qt::WindowDoesNotAcceptFocus),
          image_(image) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        if (translucent) {
            setAttribute(Qt::WA_TranslucentBackground);
        } else {
            // The canvas repaints every pixel it shows; a cleared background would flash.
            setAttribute(Qt::WA_OpaquePaintEvent);
            setAttribute(Qt::WA_NoSystemBackground);
        }
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : event->region()) painter.drawImage(r, image_, r);
    }

private:
    const QImage& image_;
};

X11OverlayWindow::X11OverlayWindow(const Screen& screen)
    : display_(QtDisplay()), composited_(CompositingManagerRunning(display_)), screen_(screen),
      widget_(std::make_unique<Widget>(canvas_.Image(), composited_)) {
    canvas_.SetChangedHandler([this](const Rect& r) {
        if (widget_) widget_->update(ToQRect(r));
    });
    widget_->winId(); // creates the X window, so that its shapes can be set before it is shown
    ApplyShapes();
}

X11OverlayWindow::~X11OverlayWindow() { widget_.reset(); }

unsigned long X11OverlayWindow::NativeWindow() const { return widget_->winId(); }

void X11OverlayWindow::PlaceTopmost(const Rect& bounds) {
    widget_->setGeometry(ToQRect(bounds));
    widget_->raise();
}

void X11OverlayWindow::ShowWithoutActivating() {
    widget_->show();
    widget_->raise();
}

void X11OverlayWindow::Hide() {
    widget_->hide();
    // Hidden, the window shows nothing: its image goes, and the next shape brings a new one.
    canvas_.Image() = QImage();
}

bool X11OverlayWindow::IsShown() const { return widget_->isVisible(); }

void X11OverlayWindow::SetShape(std::span<const Rect> rects) {
    QRegion next;
    for (const Rect& r : rects) next += ToQRect(r);
    // Taken while the area is still outside the shape, so the root shows what lies beneath. A
    // fresh image knows nothing yet of what the shape kept showing, so all of it is taken.
    const bool fresh = HoldImage();
    UncoverOnCanvas(fresh ? next : next.subtracted(shape_));
    shape_ = next;
    ApplyShapes();
}

bool X11OverlayWindow::HoldImage() {
    if (!canvas_.Image().isNull()) return false;
    canvas_.Image() = qt::ImageCanvas::ZeroImage(screen_.ScreenSize());
    return true;
}

void X11OverlayWindow::UncoverOnCanvas(const QRegion& area) {
    if (area.isEmpty()) return;
    QPainter painter(&canvas_.Image());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : area) {
        if (composited_) {
            painter.fillRect(r, Qt::transparent);
        } else {
            const QImage beneath = GrabRoot(display_, r);
            if (!beneath.isNull()) painter.drawImage(r.intersected(canvas_.Image().rect()).topLeft(), beneath);
        }
    }
    painter.end();
    widget_->update(area);
}

void X11OverlayWindow::ApplyShapes() {
    const auto window = static_cast<Window>(widget_->winId());
    std::vector<XRectangle> visible = ToXRectangles(shape_);
    XShapeCombineRectangles(display_, window, ShapeBounding, 0, 0, visible.data(), static_cast<int>(visible.size()),
                            ShapeSet, Unsorted);
    XShapeCombineRectangles(display_, window, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    XFlush(display_);
}

} // namespace scribo::platform::x11
