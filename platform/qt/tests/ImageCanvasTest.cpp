/*
 * Checks to the pixel what ImageCanvas draws, copies and reports. Shapes are drawn on small
 * canvases and read back through Pixel, or through the image itself where alpha matters, since
 * Pixel leaves it out.
 */
#include "platform/qt/ImageCanvas.h"

#include "testing/OffscreenApp.h"

#include <gtest/gtest.h>

#include <vector>

namespace scribo::platform::qt {
namespace {

constexpr Colour kRed = Rgb(255, 0, 0);
constexpr Colour kBlue = Rgb(0, 0, 255);

// Columns of row y that are not white, as [first, last].
std::pair<int, int> InkedSpanOfRow(const Canvas& c, int y) {
    // A row without ink gives {-1, -1}. Gaps between the first and last inked column go unnoticed.
    int first = -1, last = -1;
    for (int x = 0; x < c.GetSize().Width; ++x) {
        if (c.Pixel({x, y}) != kWhite) {
            if (first < 0) first = x;
            last = x;
        }
    }
    return {first, last};
}

TEST(ImageCanvas, EllipseCoversItsBoxWithoutRightAndBottomEdges) {
    ImageCanvas canvas({100, 100});
    canvas.SetBrushColour(kRed);
    canvas.SetPenColour(kBlue);
    canvas.FillEllipse({40, 30, 60, 50});
    // Row 40 runs through the middle, where the ellipse is widest; column 60 is the box's right
    // edge and stays white.
    EXPECT_EQ(InkedSpanOfRow(canvas, 40), std::make_pair(40, 59));
    int top = 100, bottom = -1;
    for (int y = 0; y < 100; ++y) {
        if (canvas.Pixel({50, y}) != kWhite) {
            top = std::min(top, y);
            bottom = y;
        }
    }
    EXPECT_EQ(top, 30);
    EXPECT_EQ(bottom, 49);
    EXPECT_EQ(canvas.Pixel({50, 40}), kRed);
    EXPECT_EQ(canvas.Pixel({40, 40}), kBlue);
}

TEST(ImageCanvas, LineLeavesOutItsEndPointAndMovesThePen) {
    ImageCanvas canvas({20, 20});
    canvas.SetPenColour(kBlue);
    canvas.MoveTo({2, 5});
    canvas.LineTo({10, 5});
    // The end point (10, 5) stays white, so lines drawn one after another do not ink their joint
    // twice.
    EXPECT_EQ(InkedSpanOfRow(canvas, 5), std::make_pair(2, 9));
    EXPECT_EQ(canvas.PenPos(), (Point{10, 5}));
}

TEST(ImageCanvas, CopyOverTheEdgeKeepsPixelsInPlace) {
    ImageCanvas source({50, 50});
    source.SetBrushColour(kRed);
    source.SetPenColour(kRed);
    source.FillPolygon(std::vector<Point>{{5, 5}, {6, 5}, {6, 6}, {5, 6}});
    ImageCanvas target({50, 50}, kBlue);
    std::vector<Rect> changed;
    target.SetChangedHandler([&](const Rect& r) { changed.push_back(r); });

    // Both rectangles hang 10 over the top left corner. Clipping only one of them would shift the
    // red pixel away from (5, 5).
    target.CopyRect({-10, -10, 20, 20}, source, {-10, -10, 20, 20});

    EXPECT_EQ(target.Pixel({5, 5}), kRed);
    EXPECT_EQ(target.Pixel({0, 0}), kWhite);
    EXPECT_EQ(target.Pixel({19, 19}), kWhite);
    // The first pixel beyond the copied area keeps the target's own fill.
    EXPECT_EQ(target.Pixel({20, 20}), kBlue);
    // One report, already clipped to the canvas.
    EXPECT_EQ(changed, std::vector<Rect>{(Rect{0, 0, 20, 20})});
}

TEST(ImageCanvas, CopyKeepsTransparency) {
    ImageCanvas source({10, 10});
    source.ClearToTransparent({0, 0, 10, 10});
    ImageCanvas target({10, 10});
    target.CopyRect({0, 0, 10, 10}, source, {0, 0, 10, 10});
    // The target began as opaque white, so alpha 0 shows that the copy replaced pixels rather than
    // blending them.
    EXPECT_EQ(qAlpha(target.Image().pixel(3, 3)), 0);
}

} // namespace
} // namespace scribo::platform::qt
