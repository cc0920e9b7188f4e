#include "platform/IniText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace scribo::platform {
namespace {

constexpr const char* kHandEdited = "; my pen\r\n"
                                    "[System Param]\r\n"
                                    "PenWidth = 4\r\n"
                                    "Unknown=kept\r\n"
                                    "\r\n"
                                    "[Work Area]\r\n"
                                    "Top=150\r\n";

TEST(IniText, ChangingOneKeyKeepsEveryOtherLineAndTheLineBreaks) {
    IniText ini = IniText::Parse(kHandEdited);
    ini.SetValue("system param", "penwidth", "7");
    ini.SetValue("system param", "PenUpTime", "600");   // new key: before the blank separator
    ini.SetValue("Sign Param", "SignShrinkScale", "3"); // new section: at the end
    EXPECT_EQ(ini.Serialize(), "; my pen\r\n[System Param]\r\nPenWidth=7\r\nUnknown=kept\r\nPenUpTime=600\r\n\r\n"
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

// The rules every reader of INI text now shares; the readers this one replaced each differed from
// it somewhere (their own tests pin what that means for them).
TEST(IniText, ReadsEveryFileByTheSameRules) {
    struct Case {
        const char* text;
        const char* section;
        const char* key;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"[s]\nk=v\n", "s", "k", "v"},
        {"\xEF\xBB\xBF[s]\r\nk=v\r\n", "s", "k", "v"}, // byte order mark, CR LF
        {"[s]\nk=v\r\n", "s", "k", "v"},               // a CR in a file of LF lines
        {"[s]\n\t k \f=\v v w \t\n", "s", "k", "v w"}, // any ASCII blank at either end
        {"[s]\nk=\n", "s", "k", ""},                   // empty is not missing
        {"[s]\nk=a=b\n", "s", "k", "a=b"},             // split at the first '='
        {"[s]\nk=v ; note\n", "s", "k", "v ; note"},   // comments are whole lines only
        {"[s]\n ;k=1\n#k=2\nk=3\n", "s", "k", "3"},
        {"[S]\nK=v\n", "s", "k", "v"},                         // names ignore ASCII case
        {"[ s ] ; note\nk=v\n", "s", "k", "v"},                // blanks and text around the name
        {"[s]\nk=1\nk=2\n", "s", "k", "1"},                    // first key wins
        {"[s]\nk=1\n[S]\nk=2\nj=3\n", "s", "k", "1"},          // first section wins...
        {"[s]\nk=1\n[S]\nk=2\nj=3\n", "s", "j", std::nullopt}, // ...and is not merged
        {"k=v\n[s]\n", "s", "k", std::nullopt},                // keys before any section
        {"[s\nk=v\n", "s", "k", std::nullopt},                 // no ']', no section
        {"[s]\n[t\nk=v\n", "s", "k", "v"},                     // ...so the key stays in [s]
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IniText::Parse(c.text).Value(c.section, c.key), c.value);
    }
}

TEST(IniText, EntriesListEveryKeyWithItsSectionAndLine) {
    const IniText ini = IniText::Parse("\xEF\xBB\xBF"
                                       "a=1\r\n; b=2\r\n[s] x\r\n\r\n C = 3 \r\n[t]\r\nd\r\n=4\r\n");
    std::vector<std::string> listed;
    for (const IniText::Entry& e : ini.Entries())
        listed.push_back(std::string(e.section) + "|" + std::string(e.key) + "|" + std::string(e.value) + "|" +
                         std::to_string(e.line));
    EXPECT_EQ(listed, (std::vector<std::string>{"|a|1|1", "s|C|3|5", "t||4|8"}));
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
