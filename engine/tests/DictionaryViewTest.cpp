/*
 * Writes a small dictionary to bytes and checks it from two sides. The first test opens the image
 * and compares codes, coarse groups and fine templates with the content they were written from.
 * The second damages a copy of the same image in one place at a time and expects opening to refuse
 * it. The helpers between them work out block positions from the sizes in the image's header, so
 * they need a header that is still intact.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ByteIo.h"
#include "engine/DictionaryView.h"
#include "engine/FineTemplate.h"
#include "testing/TestDictionary.h"

namespace glyphex {
namespace {

// Group g gets g + 1 templates of classes 10 * g to 10 * g + g, so a group read from a wrong
// offset shows as a wrong count or class. The fine templates of class 5 stand on either side of
// class 6, so the image must bring them together for the walk to find both.
DictionaryContent SmallContent() {
    DictionaryContent c = test::BaseContent(4);
    c.codes[3] = 0x1234;
    c.codes[9] = 0x1234; // a code that stands twice
    for (int g = 0; g < kGroupCount; ++g) {
        for (int t = 0; t <= g; ++t)
            c.groups[g].push_back(CoarseTemplate{static_cast<std::uint16_t>(10 * g + t), {1, 2, 3, 4}});
    }
    c.fineTemplates.push_back(FineTemplate{5, {{1, 2, 3, 4}}});
    c.fineTemplates.push_back(FineTemplate{6, {{9, 9, 9, 9}}});
    c.fineTemplates.push_back(FineTemplate{5, {{5, 6, 7, 8}, {63, 63, 0, 0}}});
    return c;
}

TEST(DictionaryView, ReadsWhatTheWriterLaysOut) {
    const auto image = WriteDictionary(SmallContent());
    const auto dict = DictionaryView::Open(image);
    ASSERT_TRUE(dict);
    EXPECT_EQ(DictionaryView::DeclaredSize(image.data()), image.size());

    EXPECT_EQ(dict->CodeOf(0), test::CodeOfClass(0));
    // Classes 3 and 9 share this code; the lower class is the answer.
    EXPECT_EQ(dict->ClassOf(0x1234), 3);
    EXPECT_EQ(dict->ClassOf(0x0001), kNoClass);

    // Every group, the last one included, is found after its predecessors.
    for (int g = 0; g < kGroupCount; ++g) {
        const CoarseGroup group = dict->Group(g);
        ASSERT_EQ(group.count, g + 1);
        EXPECT_EQ(LoadU16(group.first), 10 * g);
        // An entry is the vector length plus 3 bytes, here 7, so the last entry of group 2, class
        // 22, starts at byte 14.
        EXPECT_EQ(LoadU16(group.first + g * 7), 10 * g + g);
    }

    // Both templates of class 5 are walked, the walk stops at class 6.
    std::vector<std::vector<FinePoint>> seen;
    ForEachFineTemplateOfClass(dict->FineTemplates(), dict->FineIndex(5), [&](const FineTemplateRef& t) {
        std::vector<FinePoint> points(t.pointCount);
        t.Decode(points.data());
        seen.push_back(points);
    });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], (std::vector<FinePoint>{{5, 6}, {7, 8}, {63, 63}, {0, 0}}));
    EXPECT_EQ(dict->FineIndex(7), -1);
}

struct Breakage {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> apply;
};

std::size_t CoarseStart(const std::vector<std::uint8_t>& image) {
    // The blocks follow a 20-byte header in the order of its sizes, so the first four sizes lead
    // to the coarse block.
    return 20 + LoadI32(image.data()) + LoadI32(image.data() + 4) + LoadI32(image.data() + 8) +
           LoadI32(image.data() + 12);
}
std::size_t IndexStart(const std::vector<std::uint8_t>&) { return 20 + 2 * kClassCount; }
std::size_t FineTemplatesStart(const std::vector<std::uint8_t>& image) {
    return 20 + LoadI32(image.data()) + LoadI32(image.data() + 4) + LoadI32(image.data() + 8) + 256;
}
void SetCoarseField(std::vector<std::uint8_t>& image, std::size_t field, std::int32_t v) {
    StoreI32(image.data() + CoarseStart(image) + field, v);
}

TEST(DictionaryView, RejectsImagesThatBreakTheLayout) {
    // The first fine template holds two points in 6 bytes, so "+ 6 + 2" is the point count of the
    // second. 200 is even, so that case can fail only on length. Group 6 really has 7 templates,
    // and a count of 8 claims one too many.
    const Breakage breakages[] = {
        {"shorter than its header", [](auto& im) { im.resize(12); }},
        {"truncated coarse block", [](auto& im) { im.resize(im.size() - 1); }},
        {"code table too small", [](auto& im) { StoreI32(im.data(), 2 * kClassCount - 2); }},
        {"negative size", [](auto& im) { StoreI32(im.data() + 8, -4); }},
        {"sizes past the end", [](auto& im) { StoreI32(im.data() + 12, 1 << 30); }},
        {"zero divisor", [](auto& im) { SetCoarseField(im, coarse_header::kDivisor, 0); }},
        {"outputs differ from length", [](auto& im) { SetCoarseField(im, coarse_header::kOutputCount, 5); }},
        {"too many features", [](auto& im) { SetCoarseField(im, coarse_header::kFeatureCount, 1025); }},
        {"matrix too small",
         [](auto& im) {
             // Both fields change together: with only one, the mismatch between length and outputs
             // would be refused before the four-row matrix mattered.
             SetCoarseField(im, coarse_header::kVectorLength, 5);
             SetCoarseField(im, coarse_header::kOutputCount, 5);
         }},
        {"group count past the end", [](auto& im) { SetCoarseField(im, coarse_header::kGroupCounts + 24, 8); }},
        {"negative group size", [](auto& im) { SetCoarseField(im, coarse_header::kGroupBytes, -7); }},
        {"template class too large", [](auto& im) { StoreU16(im.data() + CoarseStart(im) + 256, kClassCount); }},
        {"index entry past the block", [](auto& im) { StoreI32(im.data() + IndexStart(im) + 4 * 5, 100000); }},
        {"index entry negative", [](auto& im) { StoreI32(im.data() + IndexStart(im) + 4 * 5, -2); }},
        {"index entry on another class", [](auto& im) { StoreI32(im.data() + IndexStart(im) + 4 * 7, 0); }},
        {"odd point count", [](auto& im) { im[FineTemplatesStart(im) + 2] = 3; }},
        {"zero point count", [](auto& im) { im[FineTemplatesStart(im) + 2] = 0; }},
        {"template runs past the block", [](auto& im) { im[FineTemplatesStart(im) + 6 + 2] = 200; }},
    };
    const auto good = WriteDictionary(SmallContent());
    for (const Breakage& b : breakages) {
        // A fresh copy for each case keeps damage from adding up, so a refusal has one cause.
        auto image = good;
        b.apply(image);
        EXPECT_FALSE(DictionaryView::Open(image)) << b.name;
    }
}

} // namespace
} // namespace glyphex
