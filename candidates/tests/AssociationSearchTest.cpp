#include "candidates/AssociationFile.h"
#include "candidates/TCizuSearch.h"
#include "candidates/TPhraseSearch.h"
#include "platform/ProgramFolder.h"

#include "AssociationFixture.h"

#include <gtest/gtest.h>

using namespace scribo;
using scribo::testing::G;
using scribo::testing::U;

namespace {

class AssociationSearch : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.Write("CiZu.dat",
                      "我 们 的 是\r\n"
                      "我 X\r\n"    // a second line of the same key never counts
                      "你\r\n"      // a key without content
                      "1 23\r\n"    // a single-byte key
                      "好 的人\n"); // LF alone ends a line too
        folder_.Write("Phrase1.phr",
                      "我 我们 我的\r\n"   // the last run has no space after it
                      "大 大家  大学 \r\n" // two spaces in a row
                      "大 大人 \r\n"
                      "人 人民 人们 \n");
    }

    std::string Cizu(const std::string& key) {
        TCizuSearch search(folder_.Folder());
        std::string s = G(key);
        search.Search(s);
        return U(s);
    }
    std::vector<std::string> Phrases(const std::string& keyBytes) {
        TPhraseSearch search(folder_.Folder());
        std::vector<std::string> utf8;
        for (const std::string& p : search.Search(keyBytes)) utf8.push_back(U(p));
        return utf8;
    }

    scribo::testing::AssociationFolder folder_;
};

TEST_F(AssociationSearch, WordLookupGivesKeyAndFollowersWithoutSpaces) {
    const struct {
        const char* key;
        const char* expected;
    } cases[] = {
        {"我", "我们的是"},   // first line wins, spaces dropped
        {"我们", "我们的是"}, // only the first character is the key
        {"好", "好的人"},
        {"你", ""}, // line without content
        {"他", ""}, // no line
        {"1", ""},  // not a double-byte character
        {"12", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Cizu(c.key), c.expected) << c.key;
}

TEST_F(AssociationSearch, PhraseLookupTakesOnlySpaceClosedRunsOfTheFirstLine) {
    EXPECT_EQ(Phrases(G("我")), std::vector<std::string>{"我们"});
    EXPECT_EQ(Phrases(G("大")), (std::vector<std::string>{"大家", "大学"}));
    EXPECT_EQ(Phrases(G("人")), (std::vector<std::string>{"人民", "人们"}));
    EXPECT_TRUE(Phrases(G("我们")).empty()); // the key must be exactly one character
    EXPECT_TRUE(Phrases("1").empty());
    EXPECT_TRUE(Phrases(G("他")).empty());
}

TEST_F(AssociationSearch, PhraseListIsRefilledBySearch) {
    TPhraseSearch search(folder_.Folder());
    const auto& list = search.Search(G("大"));
    search.Search(G("他"));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(search.Phrases().empty());
}

TEST_F(AssociationSearch, MalformedLinesAreSkippedSoTheNextLineOfTheKeyCounts) {
    const std::string ta = G("他"), men = G("们"), jia = G("家");
    folder_.WriteBytes("CiZu.dat", ta + " " + men + "\x81\r\n" +         // lone lead byte at the end
                                       ta + " " + men + "\x81\x20\r\n" + // lead byte with a space after it
                                       ta + " \x01" + men + "\r\n" +     // a control byte
                                       "\x81\r\n\xFF\r\n" +              // too short / not a key
                                       ta + " " + jia + "\r\n");
    folder_.WriteBytes("Phrase1.phr", ta + " " + ta + men + "\xFE \r\n" + ta + " " + ta + jia + " \r\n");
    EXPECT_EQ(Cizu("他"), "他家");
    EXPECT_EQ(Phrases(ta), std::vector<std::string>{"他家"});
}

// Association is a help: without its file the search finds nothing and says which file and why.
TEST_F(AssociationSearch, AMissingFileLeavesTheSearchEmptyAndNamesItsPath) {
    std::filesystem::remove(folder_.Folder() + "Phrase1.phr");
    TPhraseSearch search(folder_.Folder());
    EXPECT_NE(search.Problem().find(folder_.Folder() + "Phrase1.phr"), std::string::npos) << search.Problem();
    EXPECT_NE(search.Problem().find("不存在"), std::string::npos) << search.Problem();
    EXPECT_TRUE(search.Search("\xCB\xFB").empty());
    EXPECT_EQ(TCizuSearch{folder_.Folder()}.Problem(), "");
}

} // namespace

namespace {

std::size_t NonEmptyLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::size_t count = 0;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line != "\r") ++count;
    }
    return count;
}

// The files the build generates must read whole: a line the reader rejected would silently cost
// the user that character's associations.
TEST(ShippedAssociationFiles, ReadWithoutSkippedLinesAndAnswerCommonKeys) {
    const std::string folder = platform::ProgramFolder();
    for (const char* name : {"CiZu.dat", "Phrase1.phr"}) {
        EXPECT_EQ(LoadAssociationLines(folder + name).size(), NonEmptyLines(folder + name)) << name;
    }
    TCizuSearch words;
    std::string key = G("国");
    words.Search(key);
    EXPECT_GT(platform::CharCount(key), 1u);
    TPhraseSearch phrases;
    EXPECT_FALSE(phrases.Search(G("国")).empty());
}

} // namespace
