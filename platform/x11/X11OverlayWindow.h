#pragma once

#include "platform/OverlayWindow.h"
#include "platform/Screen.h"
#include "platform/qt/ImageCanvas.h"

#include <QRegion>

#include <memory>

struct _XDisplay;

namespace scribo::platform::x11 {

// The overlay on an X11 desktop: a Qt window that no window manager handles (so none focuses,
// decorates or lists it), which never asks for the focus, whose input shape is empty (clicks
// reach the window beneath) and whose bounding shape is the visible part.
//
// Without a compositing manager the window is opaque: whenever an area enters the shape, the
// screen content there is copied from the root window onto the canvas first, so the window shows
// what was beneath plus the ink. With one, the window is translucent and the canvas is cleared
// to transparent there instead, so only the ink covers the screen and what lies beneath stays live.
//
// The canvas holds its screen-sized image only while it is needed: from the first shape until the
// window is hidden. In between it is 0 x 0, and only the pages of the image that were drawn on
// take memory. Needs a running QApplication on the xcb platform.
class X11OverlayWindow : public OverlayWindow {
public:
    explicit X11OverlayWindow(const Screen& screen);
    ~X11OverlayWindow() override;

    Canvas& GetCanvas() override { return canvas_; }
    void PlaceTopmost(const Rect& bounds) override;
    void ShowWithoutActivating() override;
    void Hide() override;
    bool IsShown() const override;
    void SetShape(std::span<const Rect> rects) override;

    bool Composited() const { return composited_; }
    unsigned long NativeWindow() const;

private:
    class Widget;

    // Gives the canvas its image if it has none; true when it was given a fresh one.
    bool HoldImage();
    void UncoverOnCanvas(const QRegion& area);
    void ApplyShapes();

    _XDisplay* display_;
    bool composited_;
    const Screen& screen_;
    qt::ImageCanvas canvas_;
    std::unique_ptr<Widget> widget_;
    QRegion shape_;
};

} // namespace scribo::platform::x11
