/*
 * Checks ResampleInk on one small sparse character: the seed alone decides the random part, the
 * dense strokes stay on the sparse ones, and pen lifts are joined at the probability given.
 * Positions are random, so the checks use tolerances worked out from the options.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tools/dictgen/InkResampler.h"

namespace {

using scribo::dictdata::Strokes;
using scribo::dictgen::ResampleInk;

// A sparse character as the development set holds it: an L-shaped stroke, a line and a dot.
const Strokes kSparse = {{{100, 100}, {100, 900}, {900, 900}}, {{100, 500}, {900, 500}}, {{500, 300}}};

TEST(InkResampler, SameSeedSameInkOtherSeedOtherInk) {
    EXPECT_EQ(ResampleInk(kSparse, 7), ResampleInk(kSparse, 7));
    EXPECT_NE(ResampleInk(kSparse, 7), ResampleInk(kSparse, 8));
}

TEST(InkResampler, FollowsEveryStrokeDenselyAndKeepsDots) {
    const scribo::dictgen::ResampleOptions o;
    // The sample spans 100 to 900 both ways, hence 800; noise and spacing are fractions of that
    // side.
    const double side = 800, noise = o.noise * side;
    const Strokes dense = ResampleInk(kSparse, 3, o);
    ASSERT_EQ(dense.size(), kSparse.size());
    for (std::size_t s = 0; s < dense.size(); ++s) {
        EXPECT_NEAR(dense[s].front().X, kSparse[s].front().X, noise + 1);
        EXPECT_NEAR(dense[s].back().Y, kSparse[s].back().Y, noise + 1);
        for (std::size_t p = 1; p < dense[s].size(); ++p) {
            const double gap = std::hypot(dense[s][p].X - dense[s][p - 1].X, dense[s][p].Y - dense[s][p - 1].Y);
            // Noise can move both neighbours apart, and rounding adds a little more, hence the
            // slack beyond the largest spacing.
            EXPECT_LE(gap, o.maxSpacing * side + 2 * noise + 2) << "stroke " << s << " point " << p;
        }
    }
    // The L is 800 + 800 = 1600 long, so even the widest spacing needs more points than this.
    EXPECT_GT(dense[0].size(), 1600 / (o.maxSpacing * side));
    EXPECT_EQ(dense[2].size(), 1u);
}

} // namespace

namespace {

TEST(InkResampler, WritesThroughPenLiftsAtTheChanceAsked) {
    scribo::dictgen::ResampleOptions o;
    o.joinProbability = 1;
    const Strokes joined = ResampleInk(kSparse, 5, o);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_NEAR(joined[0].front().Y, 100, 5);
    EXPECT_NEAR(joined[0].back().X, 500, 5); // ends on the dot
    o.joinProbability = 0;
    EXPECT_EQ(ResampleInk(kSparse, 5, o).size(), 3u);
}

} // namespace
