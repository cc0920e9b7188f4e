/*
 * Draws on one QImage, through QPainter or pixel by pixel, and reports what was touched. Each
 * drawing method finishes painting before it calls Changed, which clips the rectangle to the image
 * and hands it to the handler. Rectangles leave out their right and bottom edges throughout. Pen
 * colour, brush colour and pen position carry over from call to call.
 */
#include "platform/qt/ImageCanvas.h"

#include "platform/LineDda.h"

#include <QPainter>
#include <QPolygon>

#include <sys/mman.h>

#include <algorithm>
#include <new>

namespace scribo::platform::qt {

namespace {

// The result is opaque, so its rgb() value can go straight into a premultiplied image.
QColor ToQColor(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// QRect takes a width and height, so {40, 30, 60, 50} becomes 20 x 20 at (40, 30).
QRect ToQRect(const Rect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

Rect Translated(const Rect& r, int dx, int dy) { return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy}; }

Rect BoundsOf(const Canvas& canvas) {
    const Size s = canvas.GetSize();
    return {0, 0, s.Width, s.Height};
}

} // namespace

// A side of 0 would give a null image, so each side is at least 1.
ImageCanvas::ImageCanvas(Size size, Colour fill)
    : image_(std::max(size.Width, 1), std::max(size.Height, 1), QImage::Format_ARGB32_Premultiplied) {
    image_.fill(ToQColor(fill));
}

// Fresh anonymous pages read as zero and are given memory only when first written.
QImage ImageCanvas::ZeroImage(Size size) {
    // At least 1 x 1, because mmap fails for a length of 0.
    const int width = std::max(size.Width, 1);
    const int height = std::max(size.Height, 1);
    // Widened before multiplying: 30000 x 20000 pixels need 2400000000 bytes, more than an int
    // holds.
    const auto bytesPerLine = static_cast<qsizetype>(width) * 4;
    const auto bytes = static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(height);
    void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    struct Mapping {
        void* pages;
        std::size_t bytes;
    };
    // munmap needs the length as well as the address, so both travel to the cleanup function,
    // which runs when the last QImage sharing these pages goes.
    auto* mapping = new Mapping{pages, bytes};
    return QImage(
        static_cast<uchar*>(pages), width, height, bytesPerLine, QImage::Format_ARGB32_Premultiplied,
        [](void* info) {
            auto* m = static_cast<Mapping*>(info);
            munmap(m->pages, m->bytes);
            delete m;
        },
        mapping);
}

Size ImageCanvas::GetSize() const { return {image_.width(), image_.height()}; }

void ImageCanvas::ClearToTransparent(const Rect& rect) {
    if (image_.isNull()) return;
    QPainter painter(&image_);
    // Source mode replaces the pixels; blending a transparent colour over them would leave them as
    // they were.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(ToQRect(rect), Qt::transparent);
    // Ended before Changed, as an image takes one painter at a time and the handler may want to
    // paint on it.
    painter.end();
    Changed(rect);
}

void ImageCanvas::LineTo(Point p) {
    const QRgb colour = ToQColor(pen_).rgb();
    const Rect bounds = BoundsOf(*this);
    LineDda(penPos_, p, [&](Point q) {
        // The line may run outside the image, where setPixel must not be called. A null image has
        // empty bounds, so nothing is drawn.
        if (q.X >= 0 && q.Y >= 0 && q.X < bounds.Right && q.Y < bounds.Bottom) image_.setPixel(q.X, q.Y, colour);
    });
    // The + 1 takes in the far column and row: a line from (2, 5) to (10, 5) reports {2, 5, 11,
    // 6}.
    Changed({std::min(penPos_.X, p.X), std::min(penPos_.Y, p.Y), std::max(penPos_.X, p.X) + 1,
             std::max(penPos_.Y, p.Y) + 1});
    penPos_ = p;
}

void ImageCanvas::FillEllipse(const Rect& box) {
    if (box.IsEmpty() || image_.isNull()) return;
    QPainter painter(&image_);
    // With the size reduced by 1 below, a box {40, 30, 60, 50} is drawn as 19 x 19 and inks
    // columns 40 to 59.
    painter.setPen(QPen(ToQColor(pen_), 1));
    painter.setBrush(ToQColor(brush_));
    // An aliased one-pixel outline of QRect(x, y, w, h) covers w + 1 columns.
    painter.drawEllipse(QRect(box.Left, box.Top, box.Width() - 1, box.Height() - 1));
    painter.end();
    Changed(box);
}

void ImageCanvas::FillPolygon(std::span<const Point> corners) {
    if (corners.empty() || image_.isNull()) return;
    QPolygon polygon;
    // The outline inks the corner pixels themselves, hence the + 1: corners from (5, 5) to (6, 6)
    // give {5, 5, 7, 7}.
    Rect box{corners[0].X, corners[0].Y, corners[0].X + 1, corners[0].Y + 1};
    for (const Point& c : corners) {
        polygon << QPoint(c.X, c.Y);
        box = {std::min(box.Left, c.X), std::min(box.Top, c.Y), std::max(box.Right, c.X + 1),
               std::max(box.Bottom, c.Y + 1)};
    }
    QPainter painter(&image_);
    painter.setPen(QPen(ToQColor(pen_), 1));
    painter.setBrush(ToQColor(brush_));
    painter.drawPolygon(polygon);
    painter.end();
    Changed(box);
}

void ImageCanvas::CopyRect(const Rect& dest, const Canvas& source, const Rect& src) {
    if (dest.IsEmpty() || src.IsEmpty()) return;
    const auto* from = dynamic_cast<const ImageCanvas*>(&source);
    QImage piece;
    Rect target = dest;
    if (dest.Width() == src.Width() && dest.Height() == src.Height()) {
        // Clip against both surfaces so that a rectangle hanging over an edge keeps its alignment.
        const int dx = dest.Left - src.Left;
        const int dy = dest.Top - src.Top;
        // For src {0, 0, 30, 30} and dest {40, 40, 70, 70} on 50 x 50 canvases, dx and dy are 40,
        // target shrinks to {40, 40, 50, 50} and take to {0, 0, 10, 10}.
        const Rect inSource = src.Intersected(BoundsOf(source));
        target = Translated(inSource, dx, dy).Intersected(BoundsOf(*this));
        if (target.IsEmpty()) return;
        const Rect take = Translated(target, -dx, -dy);
        if (from) {
            // A copy of its own, so source and target may overlap on the same canvas.
            piece = from->image_.copy(ToQRect(take));
        } else {
            // Other canvases are read through Pixel, which gives no alpha, so their piece is
            // opaque.
            piece = QImage(take.Width(), take.Height(), QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < take.Height(); ++y)
                for (int x = 0; x < take.Width(); ++x)
                    piece.setPixel(x, y, ToQColor(source.Pixel({take.Left + x, take.Top + y})).rgb());
        }
        QPainter painter(&image_);
        // Carries alpha over as it is instead of blending with what lies below.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(target.Left, target.Top), piece);
    } else {
        if (!from || image_.isNull()) return; // stretching is only offered between images
        QPainter painter(&image_);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(ToQRect(dest), from->image_, ToQRect(src));
        // Only for the report; the painter clips the drawing itself.
        target = dest.Intersected(BoundsOf(*this));
    }
    Changed(target);
}

// Points outside read as black. Alpha is dropped, so a fully transparent pixel reads as black too.
Colour ImageCanvas::Pixel(Point p) const {
    if (p.X < 0 || p.Y < 0 || p.X >= image_.width() || p.Y >= image_.height()) return kBlack;
    const QColor c = image_.pixelColor(p.X, p.Y);
    return Rgb(c.red(), c.green(), c.blue());
}

void ImageCanvas::Changed(const Rect& rect) {
    if (!changed_) return;
    const Rect clipped = rect.Intersected(BoundsOf(*this));
    if (!clipped.IsEmpty()) changed_(clipped);
}

} // namespace scribo::platform::qt
