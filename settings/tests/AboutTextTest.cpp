#include "settings/AboutText.h"

#include <gtest/gtest.h>

namespace scribo {
namespace {

TEST(AboutText, LinesAreStoredReversedAndMaskedAndRestoredWhole) {
    // "ab" reversed is "ba"; 'b' ^ 0x5A = '8', 'a' ^ 0x5A = ';'.
    EXPECT_EQ(RestoreLine("8;", 0x5A), "ab");
    constexpr ScrambledLine kChinese("识别");
    EXPECT_EQ(kChinese.View().find("识"), std::string_view::npos);
    EXPECT_EQ(RestoreLine(kChinese.View()), "识别");
    for (const std::string& line : AboutLines()) EXPECT_FALSE(line.empty());
}

} // namespace
} // namespace scribo
