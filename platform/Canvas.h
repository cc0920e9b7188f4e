#pragma once

#include "platform/Colour.h"
#include "platform/Geometry.h"

#include <span>

namespace scribo::platform {

// A drawing surface: an off-screen bitmap or the visible face of a window. Figures are filled
// with the brush colour and outlined in the pen colour, one pixel wide and without smoothing, so
// that every drawn pixel has exactly the colour asked for.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual Size GetSize() const = 0;

    virtual void SetBrushColour(Colour colour) = 0;
    virtual Colour BrushColour() const = 0;
    virtual void SetPenColour(Colour colour) = 0;
    virtual Colour PenColour() const = 0;

    virtual Point PenPos() const = 0;
    virtual void MoveTo(Point p) = 0;
    // A line in the pen colour from the pen position to p, p itself excluded; the pen moves to p.
    virtual void LineTo(Point p) = 0;

    // The ellipse inscribed in box; pixels on box.Right and box.Bottom are outside.
    virtual void FillEllipse(const Rect& box) = 0;
    virtual void FillPolygon(std::span<const Point> corners) = 0;

    // Replaces the pixels of dest with those of src on source (stretched if the sizes differ).
    // Parts of either rectangle outside its surface are left out.
    virtual void CopyRect(const Rect& dest, const Canvas& source, const Rect& src) = 0;

    virtual Colour Pixel(Point p) const = 0;
};

} // namespace scribo::platform
