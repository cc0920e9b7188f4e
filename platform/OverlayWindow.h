#pragma once

#include "platform/Canvas.h"
#include "platform/Geometry.h"

#include <span>

namespace scribo::platform {

// A borderless window above all others that never takes the keyboard focus and lets every mouse
// click through to what lies beneath. Only the part inside its shape is visible; the rest of the
// screen shows through untouched. Its canvas is as large as the screen, in screen coordinates.
//
// As soon as an area enters the shape, the canvas there shows the screen beneath: a copy of what
// the screen shows, or transparency where the window system composes windows. Pixels the canvas
// had there before are replaced, so drawing on the canvas draws over the current screen content.
class OverlayWindow {
public:
    virtual ~OverlayWindow() = default;

    virtual Canvas& GetCanvas() = 0;

    // Moves and sizes the window and puts it above all others without activating it.
    virtual void PlaceTopmost(const Rect& bounds) = 0;
    virtual void ShowWithoutActivating() = 0;
    virtual void Hide() = 0;
    virtual bool IsShown() const = 0;

    // The visible part of the window: the union of rects, in window coordinates.
    virtual void SetShape(std::span<const Rect> rects) = 0;
};

} // namespace scribo::platform
