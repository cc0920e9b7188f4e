#include "recog/BoxGeometry.h"

#include <gtest/gtest.h>

using namespace scribo;

namespace {

struct ApartCase {
    const char* what;
    TInkBox a;
    TInkBox b;
    int divisor;
    bool apart;
};

struct SquareCase {
    const char* what;
    TInkBox box;
    TInkBox square;
};

} // namespace

TEST(IsApart, GapMustExceedTheLimitOfTheWiderOrTallerBox) {
    const ApartCase cases[] = {
        // 90 and 60 wide side by side: the limit is 90 x 3 div 9 = 30.
        {"gap 30 right", {0, 0, 90, 50}, {120, 0, 180, 50}, 9, false},
        {"gap 31 right", {0, 0, 90, 50}, {121, 0, 181, 50}, 9, true},
        {"gap 31 left", {121, 0, 211, 50}, {0, 0, 90, 50}, 9, true},
        {"divisor 0 stands for 9", {0, 0, 90, 50}, {121, 0, 181, 50}, 0, true},
        // Divisor 3: the limit is the whole wider width.
        {"gap 90, divisor 3", {0, 0, 90, 50}, {180, 0, 240, 50}, 3, false},
        {"gap 91, divisor 3", {0, 0, 90, 50}, {181, 0, 241, 50}, 3, true},
        // 40 and 20 high one above the other: the limit is 40 x 3 div 4 = 30.
        {"gap 30 below", {0, 0, 50, 40}, {0, 70, 50, 90}, 9, false},
        {"gap 31 below", {0, 0, 50, 40}, {0, 71, 50, 91}, 9, true},
        {"gap 31 above", {0, 71, 50, 111}, {0, 20, 50, 40}, 9, true},
        // Far apart on one axis is enough, whatever the other.
        {"diagonal", {0, 0, 90, 50}, {200, 30, 260, 300}, 9, true},
        {"touching", {0, 0, 90, 50}, {90, 0, 150, 50}, 9, false},
        {"overlapping, huge divisor", {0, 0, 90, 90}, {50, 50, 150, 150}, 1000, false},
        {"overlapping, divisor 1", {0, 0, 90, 90}, {50, 50, 150, 150}, 1, false},
        // Widths and heights count by their size, whichever way the box is stored.
        {"reversed box", {90, 50, 0, 0}, {121, 0, 181, 50}, 9, true},
    };
    for (const ApartCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsApart(c.a, c.b, c.divisor), c.apart);
        if (c.a.Left <= c.a.Right) {
            EXPECT_EQ(IsApart(c.b, c.a, c.divisor), c.apart);
        }
    }
}

TEST(MakeSquare, ShorterSideGrowsAboutTheCentre) {
    const SquareCase cases[] = {
        {"flat stroke", {0, 100, 100, 110}, {0, 55, 100, 155}},
        {"tall stroke", {200, 0, 210, 100}, {155, 0, 255, 100}},
        {"odd difference", {0, 0, 101, 10}, {0, -45, 101, 55}},
        {"square", {0, 0, 50, 50}, {0, 0, 50, 50}},
        {"stored upside down", {0, 110, 100, 100}, {0, 155, 100, 55}},
        {"stored right to left", {210, 0, 200, 100}, {255, 0, 155, 100}},
    };
    for (const SquareCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MakeSquare(c.box), c.square);
    }
}
