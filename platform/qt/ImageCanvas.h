#pragma once

#include "platform/BitmapFactory.h"
#include "platform/Canvas.h"

#include <QImage>

#include <functional>

namespace scribo::platform::qt {

// A canvas on a QImage (32-bit, premultiplied alpha, so that a see-through overlay can keep
// transparent pixels). An optional handler learns every changed rectangle, e.g. to repaint a
// window that shows the image. Its owner may take the pixels away (a null image): the canvas is
// then 0 x 0 and drawing on it does nothing.
class ImageCanvas : public Canvas {
public:
    using ChangedHandler = std::function<void(const Rect&)>;

    explicit ImageCanvas(Size size, Colour fill = kWhite);
    // A canvas without pixels until its owner gives it an image.
    ImageCanvas() = default;

    // An image of size whose pixels are all zero (transparent) and take memory only once written:
    // for a large canvas of which little is ever drawn on.
    static QImage ZeroImage(Size size);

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
