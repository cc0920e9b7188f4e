/*
 * Tests the fine matching stage from the bottom up, then the ranking that joins its result to the
 * coarse one. Ink is normalised to a 0..63 grid and cut into segments, and a segment counts as two
 * points, start then end. The matcher turns two point sequences into an average cost, the search
 * runs it over the templates of the classes the coarse list proposes, and the fine list keeps the
 * best distance per class. Expected values are exact integers, so a change in rounding or table
 * contents fails here.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/DictionaryView.h"
#include "engine/ElasticMatcher.h"
#include "engine/FineList.h"
#include "engine/FineNormalizer.h"
#include "engine/FineSearch.h"
#include "engine/FineTables.h"
#include "engine/Ranking.h"
#include "engine/Segments.h"
#include "testing/TestDictionary.h"

namespace glyphex {
namespace {

TEST(FineTables, HoldTheirDefiningValues) {
    // The index is dx * 64 + dy and the value is 1000 * sqrt(dx² + dy² + 1), truncated. Coinciding
    // points therefore cost 1000, not 0, and the last entry, 4095, is dx = dy = 63.
    EXPECT_EQ(kCost[0], 1000);
    EXPECT_EQ(kCost[1], 1414);          // sqrt 2
    EXPECT_EQ(kCost[3 * 64 + 4], 5099); // sqrt 26
    EXPECT_EQ(kCost[4095], 89101);
    EXPECT_EQ(kSec[0], 10000);
    EXPECT_EQ(kSec[45], 14142);
}

TEST(Segments, LengthAndAngleFromTables) {
    struct Case {
        FinePoint a, b;
        int length, direction;
    };
    // Directions grow from +x towards +y. They pin what the tables give, not the exact angle: for
    // (10, -5) the slope is 26.6 degrees, but the result is 360 - 28 = 332. Lengths are truncated,
    // so 11.18 gives 11.
    const Case cases[] = {
        {{0, 0}, {10, 0}, 10, 0},     {{0, 0}, {0, 10}, 10, 90},   {{0, 10}, {0, 0}, 10, 270},
        {{10, 0}, {0, 0}, 10, 180},   {{0, 0}, {10, 10}, 14, 45},  {{0, 0}, {10, -5}, 11, 332},
        {{0, 0}, {-10, -5}, 11, 208}, {{0, 0}, {-5, 10}, 11, 118}, {{3, 3}, {3, 3}, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SegmentLength(c.a, c.b), c.length) << c.b.x << "," << c.b.y;
        EXPECT_EQ(SegmentDirection(c.a, c.b), c.direction) << c.b.x << "," << c.b.y;
    }
}

struct SegmentCase {
    const char* name;
    Ink ink;                                  // already on the fine grid
    // The stored angle is 360 minus the direction tested above: a stroke to the right has 360, not
    // 0, and one towards larger y has 270.
    std::vector<std::array<int, 6>> expected; // x0 y0 x1 y1 length angle
};

TEST(Segments, SplitsMergesAndFilters) {
    const SegmentCase cases[] = {
        {"straight stroke keeps its ends",
         InkFromStrokes({{{10, 10}, {20, 10}, {30, 10}, {40, 10}, {50, 10}}}),
         {{10, 10, 50, 10, 40, 360}}},
        {"sharp corner splits",
         InkFromStrokes({{{10, 10}, {30, 10}, {50, 10}, {50, 30}, {50, 50}}}),
         {{10, 10, 50, 10, 40, 360}, {50, 10, 50, 50, 40, 270}}},
        {"up segment is filtered", InkFromStrokes({{{10, 50}, {50, 50}, {50, 10}}}), {{10, 50, 50, 50, 40, 360}}},
        {"shallow bend merges", InkFromStrokes({{{10, 10}, {30, 10}, {50, 20}}}), {{10, 10, 50, 20, 41, 345}}},
        {"one-sample stroke has no segment", InkFromStrokes({{{10, 10}}}), {}},
        {"strokes append in order",
         InkFromStrokes({{{10, 10}, {50, 10}}, {{10, 20}, {10, 60}}}),
         {{10, 10, 50, 10, 40, 360}, {10, 20, 10, 60, 40, 270}}},
    };
    for (const SegmentCase& c : cases) {
        SegmentTable table;
        ExtractSegments(c.ink, table);
        // Must stop the test on a mismatch, because the loop below indexes expected by the table's
        // own count.
        ASSERT_EQ(table.count, static_cast<int>(c.expected.size())) << c.name;
        for (int s = 0; s < table.count; ++s) {
            const Segment& g = table.segments[s];
            EXPECT_EQ((std::array<int, 6>{g.start.x, g.start.y, g.end.x, g.end.y, g.length, g.angle}), c.expected[s])
                << c.name;
        }
    }
}

TEST(Segments, TableNeverExceedsItsCapacity) {
    std::vector<std::vector<Pair>> strokes;
    // A straight stroke yields one segment, so this offers 100. The modulus keeps y at 62 or less,
    // inside the grid.
    for (int i = 0; i < 100; ++i) strokes.push_back({{0, i % 60}, {40, i % 60 + 3}});
    SegmentTable table;
    ExtractSegments(InkFromStrokes(strokes), table);
    EXPECT_EQ(table.count, SegmentTable::kCapacity);
}

TEST(FineNormalizer, CentresAndEqualisesCrossings) {
    // A vertical line is taller than twice its width: it is centred in a width of
    // height - width, and lands near the middle.
    Ink vertical = InkFromStrokes({{{100, 0}, {100, 300}}});
    FineNormalize(vertical);
    EXPECT_EQ(vertical, (Ink{{32, 0}, {32, 63}, kStrokeEnd, kInkEnd}));

    // A one-sample stroke vanishes with its stroke end.
    Ink dotted = InkFromStrokes({{{50, 50}}, {{10, 10}, {90, 90}}});
    FineNormalize(dotted);
    // The box is measured without the dropped dot's stroke, and 10..90 stretches to 0..63 on both
    // axes.
    EXPECT_EQ(dotted, (Ink{{0, 0}, {63, 63}, kStrokeEnd, kInkEnd}));

    // Ink with no points has no extent to scale by and must come back unchanged.
    Ink empty{kInkEnd};
    FineNormalize(empty);
    EXPECT_EQ(empty, Ink{kInkEnd});
}

// The band matching written out on whole matrices, as a reference for the row-pair version.
std::int32_t ReferenceDistance(const std::vector<FinePoint>& a, const std::vector<FinePoint>& b) {
    const int na = static_cast<int>(a.size()), nb = static_cast<int>(b.size());
    // For a cell, d is the summed cost of the chosen path and c the number of pairs it is averaged
    // over. Paths are compared by d / c, not by d.
    std::vector<std::vector<std::int64_t>> d(na, std::vector<std::int64_t>(nb, -1)), c = d;
    std::vector<int> lo(na), end(na);
    // Columns per row in 1/256 units, truncated.
    const int r = nb * 256 / na;
    for (int i = 0; i < na; ++i) {
        // The band's centre column. Adding 16 makes up for the truncated ratio: with 6 rows and 4
        // columns r is 170, and the last row gives (1020 + 16) / 256 - 1 = 3, the last column,
        // where 1020 alone would give 2. The band runs from m - 5 up to but not including m + 5.
        const int m = ((i + 1) * r + 16) / 256 - 1;
        lo[i] = std::max(m - 5, 0);
        end[i] = std::min(m + 5, nb);
        auto inBand = [&](int row, int j) { return row >= 0 && j >= lo[row] && j < end[row]; };
        for (int j = lo[i]; j < end[i]; ++j) {
            const std::int64_t cost = kCost[std::abs(a[i].x - b[j].x) * 64 + std::abs(a[i].y - b[j].y)];
            if (i == 0 && j == 0) {
                d[i][j] = cost;
                c[i][j] = 1;
                continue;
            }
            // A cell no step improves keeps this value, and the count of 1 keeps the final
            // division valid.
            std::int64_t bestD = kMaxCost, bestC = 1;
            // Even indices are segment starts and odd ones ends. The only diagonal refused is the
            // one into odd i and even j, which would pair an end with a start.
            const bool diagonalAllowed = i % 2 == 0 || j % 2 == 1;
            if (diagonalAllowed && inBand(i - 1, j - 1)) {
                bestD = d[i - 1][j - 1] + cost;
                bestC = c[i - 1][j - 1] + 1;
            }
            // Compares the averages by cross-multiplying, which avoids rounding but needs 64 bits.
            // A straight step adds its cost and leaves the count alone, so stretching is
            // penalised: from 1000 / 1, another cost of 1000 gives 2000 / 1, while a diagonal
            // gives 2000 / 2. A tie keeps the earlier choice, so the order of these checks
            // matters.
            if (inBand(i - 1, j) && (d[i - 1][j] + cost) * bestC < bestD * c[i - 1][j]) {
                bestD = d[i - 1][j] + cost;
                bestC = c[i - 1][j];
            }
            // The left neighbour belongs to the current row, so columns must be filled in
            // ascending order.
            if (j > lo[i] && (d[i][j - 1] + cost) * bestC < bestD * c[i][j - 1]) {
                bestD = d[i][j - 1] + cost;
                bestC = c[i][j - 1];
            }
            d[i][j] = bestD;
            c[i][j] = bestC;
        }
    }
    return static_cast<std::int32_t>(d[na - 1][nb - 1] / c[na - 1][nb - 1]);
}

std::vector<FinePoint> RandomPoints(test::Lcg& rng, int n) {
    std::vector<FinePoint> p(n);
    // The grid limit keeps the cost index within the table's 4096 entries.
    for (FinePoint& q : p) q = FinePoint{rng.Range(0, 63), rng.Range(0, 63)};
    return p;
}

TEST(ElasticMatcher, AgreesWithTheReferenceOnRandomPoints) {
    test::Lcg rng(11);
    // One matcher serves all rounds, so values left from a larger round would show up as a
    // mismatch.
    ElasticMatcher matcher;
    for (int round = 0; round < 500; ++round) {
        const int nb = 2 * rng.Range(1, 75);
        // Counts are even because points come in pairs. Four rounds in five stay within the ten
        // points the search allows; the fifth draws na freely, up to 254, to reach steep bands.
        const int na = round % 5 == 0 ? 2 * rng.Range(1, 127) : std::max(2, nb + 2 * rng.Range(-5, 5));
        const auto a = RandomPoints(rng, na), b = RandomPoints(rng, nb);
        ASSERT_EQ(matcher.Distance(a.data(), na, b.data(), nb), ReferenceDistance(a, b)) << na << " x " << nb;
    }
}

TEST(ElasticMatcher, OwnPointsGiveTheSmallestPossibleDistance) {
    test::Lcg rng(5);
    ElasticMatcher matcher;
    for (int n : {2, 4, 10, 30, 150}) {
        const auto a = RandomPoints(rng, n);
        // Along the diagonal n pairs cost 1000 each, and n * 1000 / n is 1000.
        EXPECT_EQ(matcher.Distance(a.data(), n, a.data(), n), kCost[0]) << n;
    }
}

TEST(FineList, KeepsOneEntryPerClassWithItsBestDistance) {
    FineList list(3);
    list.InsertBest(1, 500);
    list.InsertBest(2, 400);
    list.InsertBest(1, 600); // worse for a listed class: ignored
    // The order is now class 1 at 300, then class 2 at 400; class 3 at 450 fills the third and
    // last place.
    list.InsertBest(1, 300); // better: moves up
    list.InsertBest(3, 450);
    list.InsertBest(4, 900); // full and worst: dropped
    list.InsertBest(5, -1);  // negative: ignored
    ASSERT_EQ(list.Size(), 3);
    EXPECT_EQ(list[0].cls, 1);
    EXPECT_EQ(list[1].cls, 2);
    EXPECT_EQ(list[2].cls, 3);
}

// Builds a small dictionary and searches it with generated input. The image is declared before the
// view opened on it, so it is destroyed after it.
class FineSearchTest : public ::testing::Test {
protected:
    // Class 1 has templates of 4, 14 and 16 points (2, 7 and 8 segments); class 2 one of 2.
    void SetUp() override {
        DictionaryContent c = test::BaseContent();
        c.fineTemplates.push_back(Template(1, 2, 0));
        c.fineTemplates.push_back(Template(1, 7, 0));
        c.fineTemplates.push_back(Template(1, 8, 20));
        c.fineTemplates.push_back(Template(2, 1, 0));
        image_ = WriteDictionary(c);
        dict_ = DictionaryView::Open(image_);
        ASSERT_TRUE(dict_);
    }
    static FineTemplate Template(std::uint16_t cls, int segments, int offset) {
        FineTemplate t{cls, {}};
        for (int s = 0; s < segments; ++s) {
            // Horizontal lines four units apart, from x = offset to 60. With offset 0 the points
            // depend only on the segment count, so an input of 2 segments equals the first
            // template of class 1 exactly.
            const auto y = static_cast<std::uint8_t>(4 * s + offset % 4);
            t.segments.push_back(FineSegment{static_cast<std::uint8_t>(offset), y, 60, y});
        }
        return t;
    }
    FineList Search(int inputSegments, std::initializer_list<std::uint16_t> classes) {
        PointRecord input;
        for (const FineSegment& s : Template(0, inputSegments, 0).segments) {
            input.points[input.count++] = FinePoint{s.x0, s.y0};
            input.points[input.count++] = FinePoint{s.x1, s.y1};
        }
        CoarseList coarse;
        // Equal coarse distances, so only the fine comparison separates the classes.
        for (std::uint16_t k : classes) coarse.Insert(k, 0);
        FineList list;
        FineSearch(input, *dict_, coarse, 0, FineEntries{}, matcher_, list);
        return list;
    }
    std::vector<std::uint8_t> image_;
    std::optional<DictionaryView> dict_;
    ElasticMatcher matcher_;
};

TEST_F(FineSearchTest, ComparesTemplatesWithinTenPointsOnly) {
    // Input of 2 segments (4 points): the 14-point template is 10 away and compared, the
    // 16-point one 12 away and skipped.
    FineList list = Search(2, {1});
    ASSERT_EQ(list.Size(), 1);
    EXPECT_EQ(list[0].distance, kCost[0]); // the identical 4-point template wins
    // Input of 9 segments (18 points): only the 14- and 16-point templates are near enough.
    list = Search(9, {1, 2});
    // Two templates of class 1 are compared but share one entry. The single template of class 2 is
    // 16 points away.
    ASSERT_EQ(list.Size(), 1);
    EXPECT_EQ(list[0].cls, 1);
    // Classes not proposed are never visited; an empty input gives nothing.
    EXPECT_EQ(Search(1, {2}).Size(), 1);
    EXPECT_EQ(Search(0, {1, 2}).Size(), 0);
    // The band's edge: the 2-point template of class 2 is compared with 12 input points, not with 14.
    EXPECT_EQ(Search(6, {2}).Size(), 1);
    EXPECT_EQ(Search(7, {2}).Size(), 0);
}

TEST(Ranking, MergesCoarseAndFineScores) {
    const auto image = test::SimpleDictionary();
    const auto dict = DictionaryView::Open(image);
    ASSERT_TRUE(dict);
    std::uint16_t out[11];

    CoarseList coarse;
    // Fifteen candidates go in, but only ten codes come back.
    for (int k = 0; k < 15; ++k) coarse.Insert(static_cast<std::uint16_t>(k), 1000 + 100 * k);
    FineList fine;
    int n = Rank(coarse, fine, *dict, out);
    ASSERT_EQ(n, 10); // coarse alone: nearest first
    for (int i = 0; i < n; ++i) EXPECT_EQ(out[i], test::CodeOfClass(i));

    coarse.Clear();
    coarse.Insert(7, 5000);
    coarse.Insert(8, 0); // a zero distance counts as one: the largest coarse score
    fine.InsertBest(8, 1000);
    fine.InsertBest(9, 1500); // fine only
    std::int64_t best = 0;
    n = Rank(coarse, fine, *dict, out, &best);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(out[0], test::CodeOfClass(8));
    // A score is 2147483647 / distance, with the fine part counted three times. Class 8 gets
    // 2147483647 + 6442449 = 2153926096, which no longer fits a signed 32-bit integer. By the same
    // rule class 9 gets 3 * 1431655 = 4294965 and class 7 gets 429496, hence the order 8, 9, 7.
    EXPECT_EQ(best, 2147483647LL + 3 * (2147483647LL / 1000)); // the score the first code won with
    EXPECT_EQ(out[1], test::CodeOfClass(9));
    EXPECT_EQ(out[2], test::CodeOfClass(7));
}

} // namespace
} // namespace glyphex
