#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/CoarseList.h"
#include "engine/CoarseNormalizer.h"
#include "engine/CoarseSearch.h"
#include "engine/DirectionMap.h"
#include "engine/Projection.h"
#include "engine/ScanFeatures.h"
#include "testing/TestDictionary.h"

namespace glyphex {
namespace {

using test::Line;

std::set<int> BitsInMap(const DirectionMap& map) {
    std::set<int> bits;
    for (std::uint8_t c : map.Cells()) {
        if (c) bits.insert(c);
    }
    return bits;
}

DirectionMap MapOfRawInk(Ink ink) {
    CoarseNormalize(ink);
    DirectionMap map;
    map.Build(ink);
    return map;
}

TEST(DirectionMap, MarksTheDirectionOfTravel) {
    struct Case {
        const char* name;
        Ink ink;
        std::set<int> bits;
    };
    const Case cases[] = {
        {"left to right", InkFromStrokes({Line({100, 500}, {900, 500})}), {kEast}},
        {"right to left", InkFromStrokes({Line({900, 500}, {100, 500})}), {kWest}},
        {"downwards", InkFromStrokes({Line({500, 100}, {500, 900})}), {kSouth}},
        {"single dot", InkFromStrokes({{{300, 300}}}), {}},
        // Inside a stroke a piece stops short of its end, so the turning cell is the return's only.
        {"doubling back", InkFromStrokes({{{100, 500}, {900, 500}, {100, 500}}}), {kWest, kEast | kWest}},
    };
    for (const Case& c : cases) EXPECT_EQ(BitsInMap(MapOfRawInk(c.ink)), c.bits) << c.name;
}

TEST(DirectionMap, DotGivesNoFeatures) {
    Features f;
    ComputeScanFeatures(MapOfRawInk(InkFromStrokes({{{300, 300}}})), f);
    for (std::int16_t v : f) ASSERT_EQ(v, 0);
}

TEST(CoarseNormalizer, SquaresAndEqualisesIntoTheGrid) {
    // The density equalisation gives the column holding the whole stroke most of the room, so a
    // lone vertical line lands at column 42, not in the middle.
    Ink vertical = InkFromStrokes({{{500, 100}, {500, 900}}});
    CoarseNormalize(vertical);
    EXPECT_EQ(vertical, (Ink{{42, 0}, {42, 63}, kStrokeEnd, kInkEnd}));

    // Repeated samples collapse; consecutive stroke ends too.
    Ink repeated{{10, 10}, {10, 10}, {20, 10}, kStrokeEnd, kStrokeEnd, {30, 30}, kStrokeEnd, kInkEnd};
    CoarseNormalize(repeated);
    ASSERT_EQ(repeated.size(), 6u);
    EXPECT_EQ(repeated[2], kStrokeEnd);

    // No samples at all still leaves a valid ink.
    Ink empty{kStrokeEnd, kInkEnd};
    CoarseNormalize(empty);
    EXPECT_EQ(empty, (Ink{kStrokeEnd, kInkEnd}));
}

TEST(CoarseNormalizer, StaysInsideTheGridForExtremeInk) {
    const Ink inks[] = {
        InkFromStrokes({{{0, 0}, {32767, 32767}}, {{32767, 0}, {0, 32767}}}),
        InkFromStrokes({{{32767, 32767}}}),
        InkFromStrokes({{{5, 5}, {5, 5}, {5, 5}}}),
        InkFromStrokes({{{0, 16000}, {32767, 16001}}}),
        InkFromStrokes({{{-200, -300}, {100, 32767}}}),
    };
    for (Ink ink : inks) {
        CoarseNormalize(ink);
        for (Pair p : ink) {
            if (!IsSample(p)) continue;
            EXPECT_TRUE(p.x >= 0 && p.x < 64 && p.y >= 0 && p.y < 64) << p.x << "," << p.y;
        }
    }
}

// Features of an ink already on the 64 grid.
Features GridFeatures(const Ink& ink) {
    DirectionMap map;
    map.Build(ink);
    Features f;
    ComputeScanFeatures(map, f);
    return f;
}

TEST(ScanFeatures, CountsTheFirstTwoRunsPerLine) {
    // One full-width line on row 10, drawn to the east.
    const Features one = GridFeatures(InkFromStrokes({{{0, 10}, {63, 10}}}));
    EXPECT_EQ(one[1], 1);  // east scan of row 10: the run counts once, slot 10 / 8
    EXPECT_EQ(one[17], 1); // west scan of row 10
    for (int slot = 8; slot < 16; ++slot) EXPECT_EQ(one[slot], 8) << slot;  // 8 columns per slot
    for (int slot = 24; slot < 32; ++slot) EXPECT_EQ(one[slot], 0) << slot; // north scans stop at row 32
    // South-east scans from the top meet row 10 for columns 0..43.
    EXPECT_EQ(one[512 + 4], 16);
    EXPECT_EQ(one[512 + 5], 16);
    EXPECT_EQ(one[512 + 6], 12);
    EXPECT_EQ(one[512 + 7], 0);

    // Three lines: the south scans count the first in layer 0, the second in layer 1 and stop.
    const Features three = GridFeatures(InkFromStrokes({{{0, 5}, {63, 5}}, {{0, 10}, {63, 10}}, {{0, 20}, {63, 20}}}));
    for (int slot = 8; slot < 16; ++slot) {
        EXPECT_EQ(three[slot], 8);
        EXPECT_EQ(three[256 + slot], 8);
    }
    EXPECT_EQ(three[0], 1); // east scans of rows 5, 10 and 20 fall in slots 0, 1, 2
    EXPECT_EQ(three[1], 1);
    EXPECT_EQ(three[2], 1);
}

TEST(Projection, TruncatesTowardZeroAndClamps) {
    Features f{};
    f[0] = 2;
    f[5] = 3;
    std::vector<std::int16_t> m(4 * kFeatureCount, 0);
    m[0 * kFeatureCount + 0] = 10;
    m[0 * kFeatureCount + 5] = 1;
    m[1 * kFeatureCount + 0] = -7;
    m[2 * kFeatureCount + 5] = 1000;
    m[3 * kFeatureCount + 5] = -1000;
    DictionaryContent c;
    c.matrix = m;
    c.divisor = 4;
    c.vectorLength = 4;
    c.featureCount = kFeatureCount;
    const test::ContentProjection projection(c);
    std::vector<std::int32_t> p;
    Project(f, projection.info, p);
    EXPECT_EQ(p, (std::vector<std::int32_t>{5, -3, 127, -128}));
}

TEST(CoarseList, KeepsOrderAmongEqualsAndDropsTheWorst) {
    CoarseList list(3);
    list.Insert(1, 50);
    list.Insert(2, 50); // equal: after the first
    list.Insert(3, 10);
    list.Insert(4, 60); // full and worse than all: no change
    list.Insert(5, 50); // full, equal to the worst: dropped
    list.Insert(6, 20); // pushes the last 50 out
    ASSERT_EQ(list.Size(), 3);
    EXPECT_EQ(list[0].cls, 3);
    EXPECT_EQ(list[1].cls, 6);
    EXPECT_EQ(list[2].cls, 1);
}

// The search compared with the plain formula, a lookup table of (k - 255)^2 indexed by
// p + 383 - t, on random vectors.
TEST(CoarseSearch, FastDistanceMatchesTheTableFormula) {
    std::vector<std::int32_t> square(511);
    for (int k = 0; k < 511; ++k) square[k] = (k - 255) * (k - 255);
    test::Lcg rng(3);
    for (int round = 0; round < 200; ++round) {
        const int length = rng.Range(0, 300);
        std::vector<std::int32_t> p(length);
        std::vector<std::uint8_t> t(length);
        for (int j = 0; j < length; ++j) {
            p[j] = rng.Range(-128, 127);
            t[j] = static_cast<std::uint8_t>(rng.Range(0, 255));
        }
        std::int32_t expected = 0;
        for (int j = 0; j < length; ++j) expected += square[p[j] + 383 - t[j]];
        std::vector<std::int16_t> shifted;
        ShiftProjected(p, shifted);
        ASSERT_EQ(CoarseDistance(shifted.data(), t.data(), length), expected);
    }
}

// The search stops summing a template once it cannot enter the full list; the list must still be
// exactly the first 100 of a stable sort of all full distances.
TEST(CoarseSearch, ListIsTheStableBestOfAllTemplates) {
    test::Lcg rng(21);
    for (const int length : {40, 64, 7}) {
        DictionaryContent c = test::BaseContent(length);
        for (int t = 0; t < 600; ++t) {
            std::vector<std::uint8_t> v(length);
            for (auto& b : v) b = static_cast<std::uint8_t>(rng.Range(100, 160));
            c.groups[t % 2 ? 4 : 6].push_back(CoarseTemplate{static_cast<std::uint16_t>(t), v});
        }
        const auto image = WriteDictionary(c);
        const auto dict = DictionaryView::Open(image);
        ASSERT_TRUE(dict);
        std::vector<std::int32_t> p(length);
        for (auto& x : p) x = rng.Range(-20, 20);
        std::vector<std::int16_t> shifted;
        ShiftProjected(p, shifted);

        std::vector<Candidate> all;
        for (int g : {4, 6}) {
            for (const CoarseTemplate& t : c.groups[g]) {
                std::int32_t d = 0;
                for (int j = 0; j < length; ++j) d += (p[j] + 128 - t.vector[j]) * (p[j] + 128 - t.vector[j]);
                all.push_back(Candidate{t.cls, d});
            }
        }
        std::stable_sort(all.begin(), all.end(),
                         [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
        CoarseList list;
        CoarseSearch(shifted, *dict, 0xA0, CoarseEntries{}, list);
        ASSERT_EQ(list.Size(), 100);
        for (int i = 0; i < 100; ++i) {
            EXPECT_EQ(list[i].cls, all[i].cls) << i;
            EXPECT_EQ(list[i].distance, all[i].distance) << i;
        }
    }
}

TEST(CoarseSearch, SeedsComeFirstForTheSimplifiedRange) {
    DictionaryContent c = test::BaseContent();
    // A far template in group 5: every component at the opposite end of the scale.
    c.groups[5].push_back(CoarseTemplate{9, std::vector<std::uint8_t>(16, 255)});
    c.groups[4].push_back(CoarseTemplate{8, std::vector<std::uint8_t>(16, 128)});
    const auto image = WriteDictionary(c);
    const auto dict = DictionaryView::Open(image);
    ASSERT_TRUE(dict);
    const std::vector<std::int16_t> zero(16, 128);
    CoarseList list;
    CoarseSearch(zero, *dict, 0x40, CoarseEntries{}, list);
    const std::uint16_t seeds[] = {7232, 7233, 7234, 7235, 7231, 7230, 7229, 7225};
    ASSERT_EQ(list.Size(), 9);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(list[i].cls, seeds[i]);
    EXPECT_EQ(list[8].cls, 9);

    CoarseSearch(zero, *dict, 0x20, CoarseEntries{}, list); // group 4 only, distance 0
    ASSERT_EQ(list.Size(), 1);
    EXPECT_EQ(list[0].distance, 0);
    CoarseSearch(zero, *dict, 0x10, CoarseEntries{}, list); // no group bit
    EXPECT_EQ(list.Size(), 0);
}

} // namespace
} // namespace glyphex
