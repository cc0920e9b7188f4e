/*
 * Checks the ink variants made from stroke skeletons: that they are repeatable, stay within
 * bounds, are dense enough, and keep or change the stroke count and order as the options ask.
 * Exact properties are tested on single results, while the random ones are counted over a few
 * hundred draws from a fixed seed and compared with wide bounds. A change in how many random
 * numbers a variant draws therefore shifts the counts, though not the rates behind them.
 */
#include "tools/dictdata/VariantSynthesiser.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace scribo::dictdata;

namespace {

// 三 with its strokes touching the edges of the box, so that every variant must be pulled in.
const Strokes kThree = {{{0, 100}, {1023, 100}}, {{100, 512}, {900, 512}}, {{0, 1023}, {1023, 1023}}};
const Strokes kFiveStrokes = {{{100, 100}, {900, 100}},
                              {{100, 300}, {900, 300}},
                              {{500, 100}, {500, 900}},
                              {{100, 600}, {900, 600}},
                              {{100, 900}, {900, 900}}};

TEST(VariantSynthesiser, SameSeedGivesSameSamples) {
    const VariantSynthesiser synthesiser;
    const auto a = synthesiser.Variants(kThree, 7225);
    EXPECT_EQ(a, synthesiser.Variants(kThree, 7225));
    EXPECT_NE(a, synthesiser.Variants(kThree, 7226));
    ASSERT_EQ(a.size(), 17u); // clean, 8 affine, 8 cursive
}

void ExpectInBoxAndDense(const InkStroke& stroke, double largestGap) {
    for (std::size_t i = 0; i < stroke.size(); ++i) {
        EXPECT_TRUE(stroke[i].X >= 0 && stroke[i].X < kBoxSize && stroke[i].Y >= 0 && stroke[i].Y < kBoxSize);
        if (i > 0) {
            EXPECT_LE(std::hypot(stroke[i].X - stroke[i - 1].X, stroke[i].Y - stroke[i - 1].Y), largestGap);
        }
    }
}

TEST(VariantSynthesiser, StaysInTheBoxAtTabletDensity) {
    const VariantSynthesiser synthesiser;
    // Neighbouring points are at most maxSpacing apart before noise. Noise moves each of the two
    // by up to pointNoise on both axes, so by sqrt(2) times that along the diagonal, and the last
    // 1 leaves room for rounding to whole units.
    const double largestGap =
        synthesiser.Options().maxSpacing + 2 * std::sqrt(2.0) * synthesiser.Options().pointNoise + 1;
    for (std::uint64_t seed = 0; seed < 30; ++seed) {
        for (const auto& variant : synthesiser.Variants(kThree, seed)) {
            for (const auto& stroke : variant) ExpectInBoxAndDense(stroke, largestGap);
        }
    }
}

TEST(VariantSynthesiser, CleanSampleKeepsTheShape) {
    const VariantSynthesiser synthesiser;
    Random random(1);
    const auto clean = synthesiser.Clean({{{100, 500}, {900, 500}}, {{500, 500}}}, random);
    ASSERT_EQ(clean.size(), 2u);
    EXPECT_EQ(clean[0].front(), (InkPoint{100, 500}));
    EXPECT_EQ(clean[0].back(), (InkPoint{900, 500}));
    // The stroke is 800 units long: steps of 15 give at least 53 points, steps of 8 at most 100
    // plus the two ends.
    EXPECT_GE(clean[0].size(), 800u / 15);
    EXPECT_LE(clean[0].size(), 800u / 8 + 2);
    EXPECT_EQ(clean[1], (InkStroke{{500, 500}})); // a dot stays a dot
}

TEST(VariantSynthesiser, AffineVariantsKeepTheStrokeCount) {
    const VariantSynthesiser synthesiser;
    Random random(3);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(synthesiser.Affine(kFiveStrokes, random).size(), kFiveStrokes.size());
}

TEST(VariantSynthesiser, JoinedPenLiftsReduceTheStrokeCount) {
    struct Case {
        double join;
        std::size_t strokes;
    };
    for (const auto& c : {Case{0.0, 5}, Case{1.0, 1}}) {
        VariantOptions options;
        // Equal bounds pin the probability, so the outcome is certain: at 0 all five strokes
        // remain, at 1 the four lifts vanish and one stroke is left.
        options.minJoinProbability = options.maxJoinProbability = c.join;
        Random random(11);
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(VariantSynthesiser(options).Cursive(kFiveStrokes, random).size(), c.strokes);
    }
    // With the default rate a fifth to seven tenths of the four pen lifts are joined.
    const VariantSynthesiser synthesiser;
    Random random(5);
    int lifts = 0;
    // A sample of n strokes has n - 1 pen lifts left; 880 left out of 1600 would give a joined
    // share of 0.45.
    for (int i = 0; i < 400; ++i) lifts += static_cast<int>(synthesiser.Cursive(kFiveStrokes, random).size()) - 1;
    const double joined = 1.0 - lifts / (400.0 * 4);
    EXPECT_GT(joined, 0.3);
    EXPECT_LT(joined, 0.6);
}

TEST(VariantSynthesiser, SlipsSwapNeighbouringStrokesSometimes) {
    VariantOptions options;
    // With all geometry and noise switched off, a stroke can start elsewhere only if the order or
    // direction changed. The five strokes start at five different points, so comparing first
    // points is enough.
    options.maxShift = 0, options.minScale = options.maxScale = 1, options.maxRotationDegrees = 0, options.maxShear = 0;
    options.minAspect = options.maxAspect = 1, options.pointNoise = 0;
    Random random(9);
    int slipped = 0;
    for (int i = 0; i < 400; ++i) {
        const auto strokes = VariantSynthesiser(options).Affine(kFiveStrokes, random);
        for (std::size_t s = 0; s < strokes.size(); ++s)
            if (strokes[s].front() != kFiveStrokes[s].front()) {
                ++slipped;
                // One swap displaces two strokes, but the sample must count once.
                break;
            }
    }
    // Between 32 and 100 of the 400 samples may slip.
    EXPECT_GT(slipped, 400 * 0.08);
    EXPECT_LT(slipped, 400 * 0.25);
}

} // namespace
