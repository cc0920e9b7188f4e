#include "platform/IniText.h"

#include <gtest/gtest.h>

namespace scribo::platform {
namespace {

constexpr const char* kHandEdited =
    "; my pen\r\n"
    "[System Param]\r\n"
    "PenWidth = 4\r\n"
    "Unknown=kept\r\n"
    "\r\n"
    "[Work Area]\r\n"
    "Top=150\r\n";

TEST(IniText, ChangingOneKeyKeepsEveryOtherLineAndTheLineBreaks) {
    IniText ini = IniText::Parse(kHandEdited);
    ini.SetValue("system param", "penwidth", "7");
    ini.SetValue("system param", "PenUpTime", "600");  // new key: before the blank separator
    ini.SetValue("Sign Param", "SignShrinkScale", "3");  // new section: at the end
    EXPECT_EQ(ini.Serialize(),
              "; my pen\r\n[System Param]\r\nPenWidth=7\r\nUnknown=kept\r\nPenUpTime=600\r\n\r\n"
              "[Work Area]\r\nTop=150\r\n\r\n[Sign Param]\r\nSignShrinkScale=3\r\n");
}

TEST(IniText, TextComesBackAsItWasRead) {
    // Stray carriage returns in a file of LF lines used to shed one at every save.
    for (const std::string text : {"\n\r\r\n", "a=1\r\r\nb=2\r\n", "[s]\nk=v\r\n", "\xEF\xBB\xBF[s]\r\nk=v\r\n"})
        EXPECT_EQ(IniText::Parse(text).Serialize(), text);
}

TEST(IniText, NamesIgnoreCaseAndBlanksAndTheFirstSectionWins) {
    const IniText ini = IniText::Parse("\xEF\xBB\xBF[a]\nk = one \n;k=comment\n[A]\nk=two\n[b]\n");
    EXPECT_EQ(ini.Value("A", "K"), "one");
    EXPECT_TRUE(ini.HasSection(" b "));
    EXPECT_FALSE(ini.HasSection("c"));
    EXPECT_EQ(ini.Value("b", "k"), std::nullopt);
    EXPECT_EQ(ini.Serialize().substr(0, 6), "\xEF\xBB\xBF[a]");
}

TEST(IniText, DeletesOneKeyOrAWholeSection) {
    IniText ini = IniText::Parse("[a]\nx=1\ny=2\n[b]\nz=3\n");
    ini.DeleteKey("a", "x");
    EXPECT_EQ(ini.Serialize(), "[a]\ny=2\n[b]\nz=3\n");
    ini.EraseSection("a");
    EXPECT_EQ(ini.Serialize(), "[b]\nz=3\n");
}

} // namespace
} // namespace scribo::platform
