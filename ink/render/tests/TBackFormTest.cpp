/*
 * Overlay renderers are fed pen points here, and the tests read the results back from a fake
 * window laid over an image canvas. Each desk builds that window, keeps a plain pointer to it and
 * hands ownership to the renderer under test. Points are in writing-area units, 1024 by 1024, and
 * come out as pixels of a 1024 x 768 screen, so a y of 512 becomes 384. A DrawPoint(0, 0) is the
 * pen-up signal that closes a stroke, while Clear also hides the window and forgets the ink
 * region.
 */
#include "ink/render/TBackForm.h"
#include "ink/render/TFrontSign.h"
#include "platform/fake/FakeScreen.h"
#include "platform/qt/ImageCanvas.h"
#include "testing/OffscreenApp.h"

#include "testing/FakeOverlayWindow.h"

#include <gtest/gtest.h>

namespace scribo {
namespace {

using platform::Point;
using platform::Rect;
using platform::Rgb;

// This one-pixel rectangle heads the expected shape at all times, even after Clear, so the
// window's shape is never an empty list.
constexpr Rect kCorner{0, 0, 1, 1};
constexpr Rect kFullScreen{0, 0, 1024, 768};
constexpr platform::Colour kDesktop = Rgb(40, 90, 140);

// Members are destroyed in reverse order, so form goes before the canvas and screen it was built
// on.
struct OverlayDesk {
    OverlayDesk() : beneath({1024, 768}, kDesktop) {
        auto fake = std::make_unique<testing::FakeOverlayWindow>(beneath);
        // Taken before the move below, which leaves fake empty.
        overlay = fake.get();
        form = std::make_unique<TBackForm>(screen, std::move(fake));
    }
    platform::fake::FakeScreen screen;
    platform::qt::ImageCanvas beneath;
    testing::FakeOverlayWindow* overlay = nullptr;
    std::unique_ptr<TBackForm> form;
};

// Writing-area (512, 512) lands on pixel (512, 384) of a 1024 x 768 screen.
TEST(TBackForm, FirstPointShowsTheOverlayOverTheInkAroundIt) {
    OverlayDesk desk;
    EXPECT_FALSE(desk.overlay->shown);
    desk.form->DrawPoint(512, 512);

    // The default margin is 40 pixels on every side of the mapped point.
    const Rect ink{512 - 40, 384 - 40, 512 + 40, 384 + 40};
    EXPECT_EQ(desk.form->InkRect(), ink);
    EXPECT_EQ(desk.overlay->shape, (std::vector<Rect>{kCorner, ink}));
    EXPECT_TRUE(desk.overlay->shown);
    // Realised once off screen, then placed over the whole screen.
    EXPECT_EQ(desk.overlay->placements, (std::vector<Rect>{{10000, 0, 10001, 1}, kFullScreen}));
    EXPECT_TRUE(desk.form->Drawing());
}

TEST(TBackForm, ShapeGrowsOnlyWhenAPointLeavesTheInkRect) {
    OverlayDesk desk;
    desk.form->DrawPoint(512, 512);
    // The same point again lies inside the ink rectangle, so the count must stay as it is here.
    const int changes = desk.overlay->shapeChanges;
    desk.form->DrawPoint(512, 512);
    EXPECT_EQ(desk.overlay->shapeChanges, changes);

    desk.form->DrawPoint(600, 700); // pixel (600, 525)
    // The union of 472..552 by 344..424 from the first point and 560..640 by 485..565 from the
    // second.
    const Rect grown{472, 344, 640, 565};
    EXPECT_EQ(desk.form->InkRect(), grown);
    EXPECT_EQ(desk.overlay->shape, (std::vector<Rect>{kCorner, grown}));
    // One pixel left of the grown rectangle, whose left edge is 472.
    EXPECT_FALSE(desk.overlay->ShapeContains({471, 384}));
}

// Points from far outside the writing area (a mapping gone wrong, a damaged report) are drawn at
// the edge of what can be shown, not wrapped around by an overflow.
TEST(TBackForm, PointsFarOutsideTheAreaNeitherOverflowNorWrap) {
    OverlayDesk desk;
    desk.form->DrawPoint(512, 512);
    // 3'000'000 times 1024 is 3'072'000'000, too large for a 32-bit int. A product wrapped in that
    // type would turn negative and put the right edge on the wrong side.
    desk.form->DrawPoint(3'000'000, -3'000'000);
    const Rect ink = desk.form->InkRect();
    EXPECT_GT(ink.Right, 1'000'000);
    EXPECT_LT(ink.Top, -1'000'000);
    EXPECT_EQ(ink.Left, 472);
}

TEST(TBackForm, PenWidthWidensTheMargin) {
    OverlayDesk desk;
    desk.form->SetPenWidth(5);
    desk.form->DrawPoint(512, 512);
    // A width of 5 adds 5 pixels to each side: 45 in place of 40.
    EXPECT_EQ(desk.form->InkRect(), (Rect{512 - 45, 384 - 45, 512 + 45, 384 + 45}));
}

TEST(TBackForm, PenUpOnlyEndsDrawing) {
    OverlayDesk desk;
    desk.form->DrawPoint(512, 512);
    const auto shape = desk.overlay->shape;
    // The pen-up point must not be taken for ink at the corner, so the shape is compared with the
    // copy saved before it.
    desk.form->DrawPoint(0, 0);
    EXPECT_FALSE(desk.form->Drawing());
    EXPECT_TRUE(desk.overlay->shown);
    EXPECT_EQ(desk.overlay->shape, shape);
}

TEST(TBackForm, ClearHidesAndTheNextStrokeStartsANewRegion) {
    OverlayDesk desk;
    desk.form->DrawPoint(100, 100);
    desk.form->DrawPoint(300, 300);
    desk.form->Clear();
    EXPECT_FALSE(desk.overlay->shown);
    EXPECT_FALSE(desk.form->Drawing());
    EXPECT_EQ(desk.overlay->shape, std::vector<Rect>{kCorner});

    desk.form->DrawPoint(800, 800); // pixel (800, 600)
    EXPECT_TRUE(desk.overlay->shown);
    // Only the new point counts: 800 and 600, each with 40 around. The cleared strokes near (100,
    // 75) and (300, 225) must not be joined in.
    EXPECT_EQ(desk.form->InkRect(), (Rect{760, 560, 840, 640}));
    EXPECT_EQ(desk.overlay->shape, (std::vector<Rect>{kCorner, {760, 560, 840, 640}}));
    // The off-screen first showing happens once only.
    EXPECT_EQ(desk.overlay->placements.size(), 3u);
    // The three are the off-screen one and the full-screen one of the first stroke, then full
    // screen again for the second.
    EXPECT_EQ(desk.overlay->placements.back(), kFullScreen);
}

struct FrontDesk {
    FrontDesk() : beneath({1024, 768}, kDesktop) {
        auto fake = std::make_unique<testing::FakeOverlayWindow>(beneath);
        overlay = fake.get();
        sign = std::make_unique<TFrontSign>(screen, bitmaps, std::move(fake));
        // With the rainbow off the ink keeps one known colour that single pixels can be compared
        // with.
        sign->SetRainBow(false);
        sign->SetPenColor(kInk);
    }
    platform::Colour At(int x, int y) const { return overlay->GetCanvas().Pixel({x, y}); }

    static constexpr platform::Colour kInk = Rgb(200, 0, 0);
    platform::fake::FakeScreen screen;
    platform::qt::ImageBitmapFactory bitmaps;
    platform::qt::ImageCanvas beneath;
    testing::FakeOverlayWindow* overlay = nullptr;
    std::unique_ptr<TFrontSign> sign;
};

TEST(TFrontSign, InkShowsOverTheScreenContentAndGoesWithClear) {
    FrontDesk desk;
    desk.sign->DrawPoint(512, 512);
    desk.sign->DrawPoint(600, 512);
    desk.sign->DrawPoint(0, 0);

    EXPECT_EQ(desk.At(512, 384), FrontDesk::kInk);
    // Between the two drawn points, so this shows that they were joined.
    EXPECT_EQ(desk.At(580, 384), FrontDesk::kInk);
    EXPECT_TRUE(desk.overlay->ShapeContains({580, 384}));
    // Uncovered but not inked: the screen content beneath.
    EXPECT_EQ(desk.At(512, 384 + 35), kDesktop);

    desk.sign->Clear();
    EXPECT_FALSE(desk.overlay->shown);
    EXPECT_FALSE(desk.sign->InStroke());

    // The screen beneath changes; a new stroke over the old ink's place shows the new content,
    // not the old ink.
    desk.beneath.Image().fill(QColor(0, 128, 0));
    desk.sign->DrawPoint(520, 512);
    EXPECT_TRUE(desk.overlay->shown);
    EXPECT_EQ(desk.At(520, 384), FrontDesk::kInk);
    // 25 pixels right of the new point: inside its region, which reaches x = 560, and on the old
    // stroke from 512 to 600. Old ink kept anywhere would show here.
    EXPECT_EQ(desk.At(545, 384), Rgb(0, 128, 0));
    EXPECT_FALSE(desk.overlay->ShapeContains({580, 384}));
}

} // namespace
} // namespace scribo
