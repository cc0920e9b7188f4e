/*
 * Strokes are drawn with the sign renderers onto an in-memory image, and the tests judge them by
 * reading pixels back. Desk ties together a fake screen, a bitmap factory, a target image and the
 * renderer, and its span and bounds helpers turn pixels into extents that can be compared. TSign
 * takes points as screen pixels, whereas TRGBSign first scales them from the 1024 x 1024 writing
 * area. NextBrushSize is also tested alone, since it sets how thick a brush stroke is at each
 * point.
 */
#include "ink/render/BrushSize.h"
#include "ink/render/TRGBSign.h"
#include "ink/render/TSign.h"
#include "platform/fake/FakeScreen.h"
#include "platform/qt/ImageCanvas.h"
#include "testing/CountingBitmaps.h"
#include "testing/OffscreenApp.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <optional>

namespace scribo {
namespace {

using platform::Colour;
using platform::Point;
using platform::Rect;
using platform::Rgb;

// Grey rather than white, so that the white edge of the fountain pen nib also counts as inked.
constexpr Colour kPaper = Rgb(200, 200, 200);
constexpr Colour kInk = Rgb(0, 0, 128);
constexpr Colour kBlue = Rgb(0, 0, 255);

// A renderer drawing onto a screen-sized image that shows plain paper.
template <typename Sign> struct Desk {
    explicit Desk(platform::Size size = {1024, 768}) : screen(size), target(size, kPaper), sign(screen, bitmaps) {
        sign.SetTargetCanvas(&target);
        sign.SetPenColor(kInk);
    }
    // Ends with the pen-up point, so each call is a stroke of its own. For the same reason (0, 0)
    // cannot be one of the points.
    void Stroke(std::initializer_list<Point> points) {
        for (Point p : points) sign.DrawPoint(p.X, p.Y);
        sign.DrawPoint(0, 0);
    }
    bool Inked(int x, int y) const { return target.Pixel({x, y}) != kPaper; }
    // The inked extent of row y (horizontal) or column x (vertical), as [first, last + 1).
    std::optional<std::pair<int, int>> RowSpan(int y) const { return Span(y, true); }
    std::optional<std::pair<int, int>> ColumnSpan(int x) const { return Span(x, false); }
    Rect InkBounds() const {
        // Starts inside out, so the first inked pixel sets all four edges. With no ink at all this
        // inverted rectangle is returned as it is.
        Rect b{1 << 20, 1 << 20, -1, -1};
        const auto s = target.GetSize();
        for (int y = 0; y < s.Height; ++y)
            for (int x = 0; x < s.Width; ++x)
                if (Inked(x, y))
                    b = {std::min(b.Left, x), std::min(b.Top, y), std::max(b.Right, x + 1), std::max(b.Bottom, y + 1)};
        return b;
    }

    // The order of these members matters: sign is built from screen and bitmaps, so both must come
    // before it, and it is destroyed before them.
    platform::fake::FakeScreen screen;
    platform::qt::ImageBitmapFactory bitmaps;
    platform::qt::ImageCanvas target;
    Sign sign;

private:
    // Gives the distance from the first inked pixel to the last and does not notice gaps between
    // them. A line without ink gives an empty optional, so callers must check before they read it.
    std::optional<std::pair<int, int>> Span(int line, bool row) const {
        const auto s = target.GetSize();
        std::optional<std::pair<int, int>> span;
        for (int i = 0; i < (row ? s.Width : s.Height); ++i) {
            if (!(row ? Inked(i, line) : Inked(line, i))) continue;
            if (!span) span = std::make_pair(i, i + 1);
            span->second = i + 1;
        }
        return span;
    }
};

struct PencilCase {
    int setWidth;
    int diameter;
};

// The set width is limited to 10 before it is multiplied by 4, which is why 15 gives the same 40
// pixels as 10.
TEST(TSign, PencilDotIsFourPenWidthsAcrossWithWidthCappedAtTen) {
    for (const PencilCase c : {PencilCase{1, 4}, {5, 20}, {10, 40}, {15, 40}}) {
        SCOPED_TRACE(c.setWidth);
        Desk<TSign> desk;
        desk.sign.SetPenWidth(c.setWidth);
        desk.Stroke({{300, 200}});
        // For width 5 the radius is 10 and the expected span is [290, 310): pixel 290 is inked and
        // 310 is not.
        const int r = c.diameter / 2;
        EXPECT_EQ(desk.RowSpan(200), std::make_pair(300 - r, 300 + r));
        EXPECT_EQ(desk.ColumnSpan(300), std::make_pair(200 - r, 200 + r));
        EXPECT_EQ(desk.target.Pixel({300, 200}), kInk);
    }
}

TEST(TSign, FountainPenDrawsA45DegreeNibWithAWhiteTopEdge) {
    Desk<TSign> desk;
    desk.sign.SetSignStyle(TSignStyle::ssGangbi);
    desk.Stroke({{200, 200}});
    // Pen width 5: the nib runs from (190, 190) to (210..212, 210).
    for (int k = 1; k < 20; ++k) EXPECT_TRUE(desk.Inked(191 + k, 190 + k)) << k;
    // The top row of the nib is white, while the pixels checked below it carry the pen colour.
    EXPECT_EQ(desk.target.Pixel({190, 190}), platform::kWhite);
    EXPECT_EQ(desk.target.Pixel({191, 190}), platform::kWhite);
    EXPECT_EQ(desk.target.Pixel({201, 200}), kInk);
    // Right and bottom are exclusive, so the last inked column is 212 and the last row 210.
    EXPECT_EQ(desk.InkBounds(), (Rect{190, 190, 213, 211}));
}

// A brushSize of 0 stands for the start of a stroke, where there is no earlier size to change
// from.
struct BrushSizeCase {
    const char* what;
    int penWidth;
    double brushSize;
    double distance;
    double expected;
};

TEST(NextBrushSize, FollowsThePenSpeedWithinLimits) {
    // For pen width 5 the aim is 23.5 less distance / 0.799, never below 2. At distance 100 the
    // aim is therefore 2, but from 22 one point only gets to 18. The limit of 4 does not hold for
    // the first case, which goes from 0 to about 22.25 at once.
    const BrushSizeCase cases[] = {
        {"start of a stroke counts as distance 1", 5, 0, 500, 22.5 + 1 - 1 / 0.799},
        {"standing pen gives the largest size", 5, 20, 0, 23.5},
        {"fast pen gives the smallest size", 5, 2.5, 100, 2},
        {"the floor holds for the thinnest pen too", 0, 3, 100, 2},
        {"shrinks by at most 4 per point", 5, 22, 100, 18},
        {"grows by at most 4 per point", 5, 3, 0, 7},
        {"wider pens have larger brushes", 10, 39, 0, 41},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(NextBrushSize(c.penWidth, c.brushSize, c.distance), c.expected, 1e-9) << c.what;
}

TEST(TSign, BrushTipStartsFullAndThinsWhileThePenMovesFast) {
    Desk<TSign> dot;
    dot.sign.SetSignStyle(TSignStyle::ssMaobi);
    dot.Stroke({{300, 300}});
    // Size 22.25 at the start: the tip is 1.12 sizes wide and 1.2 sizes tall.
    const Rect tip = dot.InkBounds();
    // About 24.9 wide here and 26.7 tall below; the tolerance of 1.5 leaves room for whole pixels.
    EXPECT_NEAR(tip.Width(), 1.12 * 22.25, 1.5);
    EXPECT_NEAR(tip.Height(), 1.2 * 22.25, 1.5);

    Desk<TSign> fast;
    fast.sign.SetSignStyle(TSignStyle::ssMaobi);
    // Steps of 60 pixels ask for the smallest size at once. At 4 per point at most, going from
    // 22.25 down to 2 takes six points, so the stroke is still thick near its start and thin well
    // before its end.
    fast.Stroke({{100, 400},
                 {160, 400},
                 {220, 400},
                 {280, 400},
                 {340, 400},
                 {400, 400},
                 {460, 400},
                 {520, 400},
                 {580, 400},
                 {640, 400},
                 {700, 400}});
    const auto thick = fast.ColumnSpan(110);
    const auto thin = fast.ColumnSpan(680);
    // Stops the test here if a column has no ink, since the lines below read both optionals.
    ASSERT_TRUE(thick && thin);
    EXPECT_GE(thick->second - thick->first, 20);
    EXPECT_LE(thin->second - thin->first, 4);
}

TEST(TSign, StrokeIsUnbrokenInEveryStyle) {
    for (TSignStyle style : {TSignStyle::ssNormal, TSignStyle::ssMaobi, TSignStyle::ssGangbi}) {
        SCOPED_TRACE(static_cast<int>(style));
        Desk<TSign> desk;
        desk.sign.SetSignStyle(style);
        desk.Stroke({{100, 300}, {250, 330}, {400, 300}});
        // Up to a few pixels before the last point: the brush tip trails the pen.
        for (int x = 100; x < 396; ++x) {
            // The two legs rise and fall 30 pixels over 150, which is one row for every five
            // columns: x = 200 and x = 300 both give y = 320.
            const int y = x < 250 ? 300 + (x - 100) / 5 : 330 - (x - 250) / 5;
            EXPECT_TRUE(desk.Inked(x, y)) << x;
        }
        // Well above the bend at (250, 330), to show that the ink stays near the line.
        EXPECT_FALSE(desk.Inked(250, 300 - 50));
    }
}

TEST(TSign, PenUpPointEndsTheStroke) {
    Desk<TSign> desk;
    desk.sign.DrawPoint(100, 100);
    desk.sign.DrawPoint(0, 0);
    EXPECT_FALSE(desk.sign.InStroke());
    desk.sign.DrawPoint(300, 100);
    EXPECT_TRUE(desk.Inked(300, 100));
    // Halfway between the two points: ink here would mean that the strokes had been joined across
    // the pen-up.
    EXPECT_FALSE(desk.Inked(200, 100));
}

TEST(TSign, InkLandsOnWhatTheTargetShowsAndOnlyAroundTheNewSegment) {
    Desk<TSign> desk;
    desk.Stroke({{100, 100}, {110, 100}});
    // The target changes under the renderer, as the screen does beneath the overlay.
    QPainter(&desk.target.Image()).fillRect(desk.target.Image().rect(), QColor(0, 0, 255));
    desk.Stroke({{600, 600}, {620, 600}});

    // On the new segment, which must be inked over the changed background.
    EXPECT_EQ(desk.target.Pixel({605, 600}), kInk);
    // Inside the redrawn rectangle of the new segment, but not inked: what the target showed.
    EXPECT_EQ(desk.target.Pixel({600 - 39, 600}), kBlue);
    // 39 pixels away is just within the margin of 40 that is redrawn around a segment.
    EXPECT_EQ(desk.target.Pixel({620, 600 + 39}), kBlue);
    // The first stroke is not brought back from the bitmap.
    EXPECT_EQ(desk.target.Pixel({105, 100}), kBlue);
}

// A screen-sized work bitmap per renderer was most of what an idle program held: the bitmap now
// covers the segment being drawn and goes with the stroke.
TEST(TSign, WorkBitmapCoversOnlyTheSegmentAndGoesWithTheStroke) {
    // A large screen makes the difference plain: a bitmap of its full size would hold 3840 x 2160
    // pixels, not 110 x 90.
    platform::fake::FakeScreen screen({3840, 2160});
    scribo::testing::CountingBitmaps bitmaps;
    platform::qt::ImageCanvas target({3840, 2160}, kPaper);
    TSign sign(screen, bitmaps);
    sign.SetTargetCanvas(&target);
    EXPECT_EQ(bitmaps.Live(), 0);

    sign.DrawPoint(1000, 1000);
    sign.DrawPoint(1030, 1010);
    ASSERT_NE(sign.WorkBitmap(), nullptr);
    // The margin counts on both sides: 30 + 80 wide and 10 + 80 high.
    EXPECT_EQ(sign.WorkBitmap()->GetSize(), (platform::Size{110, 90})) << "30 x 10 and 40 around";
    // This segment spans 10 x 10 and needs 90 x 90, which fits into the 110 x 90 already there.
    sign.DrawPoint(1020, 1000); // shorter: the same bitmap serves
    EXPECT_EQ(bitmaps.Live(), 1);
    EXPECT_EQ(bitmaps.Largest(), 110 * 90);
    // The bitmap starts at 1020 - 40 = 980 and is cut off at the screen's right edge, which makes
    // it 2860 wide. The level segment needs only 80 rows, but the height of 90 is kept.
    sign.DrawPoint(20'000, 1000); // a wild point: only what the screen shows is drawn
    EXPECT_EQ(bitmaps.Largest(), (3840 - 980) * 90) << "as wide as the screen allows, as tall as before";

    sign.DrawPoint(0, 0);
    EXPECT_EQ(sign.WorkBitmap(), nullptr);
    EXPECT_EQ(bitmaps.Live(), 0);
    sign.DrawPoint(2000, 1000);
    // An explicit PenUp must release the bitmap just as the (0, 0) point does.
    sign.PenUp();
    EXPECT_EQ(bitmaps.Live(), 0);
}

// A target that covers part of the screen (a picture cropped to the ink) gets the ink where the
// screen has it.
TEST(TSign, TargetOriginShiftsTheInkOntoAPartialTarget) {
    Desk<TSign> whole;
    whole.Stroke({{300, 200}, {340, 230}});
    Desk<TSign> part({200, 100});
    // Replaces the target set by the constructor. The origin is the screen position of the
    // target's top left pixel, so screen pixel (300, 200) lands on (50, 50).
    part.sign.SetTargetCanvas(&part.target, {250, 150});
    part.Stroke({{300, 200}, {340, 230}});
    // Paper is compared as well as ink, so a stroke shifted by even one pixel would fail.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(part.target.Pixel({x, y}), whole.target.Pixel({250 + x, 150 + y})) << x << "," << y;
}

TEST(TSign, UpdateColorHandlerMayChangeTheColourOfEachDot) {
    Desk<TSign> desk;
    Colour seen = 0;
    // The colour comes by reference: the handler first sees the pen colour, and what it writes
    // there is what the dot is drawn with.
    desk.sign.SetOnUpdateColor([&](TSign&, Colour& c) {
        seen = c;
        c = Rgb(0, 160, 0);
    });
    desk.Stroke({{300, 300}});
    EXPECT_EQ(seen, kInk);
    EXPECT_EQ(desk.target.Pixel({300, 300}), Rgb(0, 160, 0));
}

struct RainbowCase {
    bool rainbow;
    std::array<Colour, 3> dots;
};

TEST(TRGBSign, RainbowStepsThreeLevelsPerDotFromMagenta) {
    const RainbowCase cases[] = {
        {true, {Rgb(255, 0, 255), Rgb(252, 0, 255), Rgb(249, 0, 255)}},
        {false, {kInk, kInk, kInk}},
    };
    for (const auto& c : cases) {
        Desk<TRGBSign> desk;
        desk.sign.SetRainBow(c.rainbow);
        // Desk has already set kInk, so the sequence is given its starting colour here. The first
        // dot shows that colour itself and the stepping begins with the second.
        if (c.rainbow) desk.sign.SetPenColor(Rgb(255, 0, 255));
        // Single dots far apart, in writing-area units (1024 x 1024 onto 1024 x 768).
        for (int i = 0; i < 3; ++i) desk.Stroke({{100 + 200 * i, 512}});
        for (int i = 0; i < 3; ++i) EXPECT_EQ(desk.target.Pixel({100 + 200 * i, 384}), c.dots[i]) << c.rainbow << i;
    }
}

TEST(TRGBSign, WritingAreaMapsOntoTheWholeScreen) {
    struct Case {
        Point unit;
        Point pixel;
    };
    // The last case pins down the rounding: y = 1 scales to 0.75 and is cut to 0.
    for (const Case c : {Case{{512, 512}, {512, 384}}, {{256, 1000}, {256, 750}}, {{1023, 1}, {1023, 0}}}) {
        Desk<TRGBSign> desk;
        desk.Stroke({c.unit});
        // Pen width 5: a 20-pixel dot centred on the mapped pixel.
        const auto row = desk.RowSpan(c.pixel.Y);
        ASSERT_TRUE(row) << c.unit.X;
        // The dot at (1023, 0) is cut off by the right and top edges of the image, so only the
        // left and bottom edges are compared.
        EXPECT_EQ(row->first, c.pixel.X - 10);
        EXPECT_EQ(desk.ColumnSpan(c.pixel.X)->second, c.pixel.Y + 10);
    }
}

TEST(TRGBSign, AssignTakesThePenSettingsWithoutSteppingTheSource) {
    Desk<TRGBSign> from;
    from.sign.SetPenColor(Rgb(1, 2, 3));
    from.sign.SetPenWidth(7);
    from.sign.SetRainBow(false);
    from.sign.SetSignStyle(TSignStyle::ssGangbi);
    from.sign.SetRainBow(true);
    Desk<TRGBSign> to;
    // Set to differ from the source, so that the check for true below proves a copy was made.
    to.sign.SetRainBow(false);

    to.sign.Assign(from.sign);

    EXPECT_EQ(to.sign.PenWidth(), 7);
    EXPECT_TRUE(to.sign.RainBow());
    EXPECT_EQ(to.sign.SignStyle(), TSignStyle::ssGangbi);
    EXPECT_EQ(to.sign.GetPenColor(), Rgb(1, 2, 3));
    // With the rainbow on, a source stepped during the copy would no longer show the colour it was
    // given.
    EXPECT_EQ(from.sign.GetPenColor(), Rgb(1, 2, 3));
}

} // namespace
} // namespace scribo
