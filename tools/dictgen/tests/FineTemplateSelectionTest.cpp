/*
 * Checks which samples of a class SelectFineTemplates keeps, using templates made of evenly spaced
 * horizontal lines. Each case in the table gives the samples, the limit and the templates expected
 * in order of choice. The covering distance is fixed at 3000, so what differs between cases is the
 * samples and the limit.
 */
#include <gtest/gtest.h>

#include "tools/dictgen/FineTemplateSelection.h"

namespace {

using glyphex::FineSegment;
using glyphex::FineTemplate;
using scribo::dictgen::FineSelectionOptions;
using scribo::dictgen::SelectFineTemplates;

// Spreads the lines over the height from 0 to 63: three of them lie at 0, 31 and 63. The shift
// moves only the left ends, so a larger one makes a writing farther from the clean one with the
// same segment count. The max avoids dividing by zero for a single line.
FineTemplate Horizontals(int count, std::uint8_t shift = 0) {
    FineTemplate t{7, {}};
    for (int i = 0; i < count; ++i) {
        const auto y = static_cast<std::uint8_t>(i * 63 / std::max(count - 1, 1));
        t.segments.push_back(FineSegment{static_cast<std::uint8_t>(shift), y, 63, y});
    }
    return t;
}

TEST(FineTemplateSelection, KeepsTheFirstSampleAndAddsOnlyWritingsFarFromEveryChosenOne) {
    const FineTemplate clean = Horizontals(3), wobble = Horizontals(3, 1), far = Horizontals(3, 40),
                       many = Horizontals(12); // 24 points: out of the engine's reach from 6
    struct Case {
        const char* what;
        std::vector<FineTemplate> samples;
        int limit;
        std::vector<const FineTemplate*> expected;
    };
    const std::vector<Case> cases = {
        {"near copies are covered", {clean, wobble, clean}, 4, {&clean}},
        {"a far writing is added", {clean, wobble, far}, 4, {&clean, &far}},
        {"an unreachable count is added", {clean, many, wobble}, 4, {&clean, &many}},
        {"the farthest comes first", {clean, wobble, many, far}, 2, {&clean, &many}},
        {"nothing from nothing", {}, 4, {}},
    };
    for (const Case& c : cases) {
        FineSelectionOptions options;
        options.limit = c.limit;
        options.covered = 3000;
        const auto chosen = SelectFineTemplates(c.samples, options);
        ASSERT_EQ(chosen.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < chosen.size(); ++i)
            EXPECT_EQ(chosen[i].segments.size(), c.expected[i]->segments.size()) << c.what;
        // The segment count can't tell clean from far, as both have three; the left end does,
        // being 0 in one and 40 in the other.
        if (chosen.size() > 1) {
            EXPECT_EQ(chosen[1].segments[0].x0, c.expected[1]->segments[0].x0) << c.what;
        }
    }
}

} // namespace
