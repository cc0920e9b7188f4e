#pragma once

#include "platform/BitmapFactory.h"
#include "platform/Canvas.h"

#include <QImage>

#include <functional>

namespace scribo::platform::qt {

// A canvas on a QImage (32-bit, premultiplied alpha, so that a see-through overlay can keep
// transparent pixels). An optional handler learns every changed rectangle, e.g. to repaint a
// window that shows the image.
class ImageCanvas : public Canvas {
public:
    using ChangedHandler = std::function<void(const Rect&)>;

    explicit ImageCanvas(Size size, Colour fill = kWhite);

    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }
    void SetChangedHandler(ChangedHandler handler) { changed_ = std::move(handler); }
    // Fills a rectangle with a fully transparent colour.
    void ClearToTransparent(const Rect& rect);

    Size GetSize() const override;
    void SetBrushColour(Colour colour) override { brush_ = colour; }
    Colour BrushColour() const override { return brush_; }
    void SetPenColour(Colour colour) override { pen_ = colour; }
    Colour PenColour() const override { return pen_; }
    Point PenPos() const override { return penPos_; }
    void MoveTo(Point p) override { penPos_ = p; }
    void LineTo(Point p) override;
    void FillEllipse(const Rect& box) override;
    void FillPolygon(std::span<const Point> corners) override;
    void CopyRect(const Rect& dest, const Canvas& source, const Rect& src) override;
    Colour Pixel(Point p) const override;

private:
    void Changed(const Rect& rect);

    QImage image_;
    Colour brush_ = kWhite;
    Colour pen_ = kBlack;
    Point penPos_;
    ChangedHandler changed_;
};

class ImageBitmapFactory : public BitmapFactory {
public:
    std::unique_ptr<Canvas> CreateBitmap(Size size) override { return std::make_unique<ImageCanvas>(size); }
};

} // namespace scribo::platform::qt
