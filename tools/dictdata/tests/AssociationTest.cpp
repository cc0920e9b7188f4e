/*
 * Checks the association files at three levels. A fixture parses a small word list and builds both
 * files from it in memory, the line and file checkers are given hand-written good and bad text,
 * and the generated files on disk are then run through those same checkers. Expected text is
 * written as UTF-32 and turned into GBK by G, so comparisons are made on bytes.
 */
#include "tools/dictdata/Association.h"
#include "tools/dictdata/AssociationCheck.h"
#include "tools/dictdata/GbkCharset.h"
#include "tools/dictdata/TraditionalConverter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

using namespace scribo::dictdata;

namespace {

// GBK bytes of text written in the test as UTF-32; ASCII stays one byte.
std::string G(std::u32string_view text) {
    // Every non-ASCII character passed in must have a GBK code, since the lookup result is
    // dereferenced without a test.
    std::string out;
    for (char32_t c : text)
        out += c < 0x80 ? std::string(1, static_cast<char>(c)) : GbkBytes(*GbkCharset::Instance().CodeOf(c));
    return out;
}

std::vector<std::string> Lines(const std::string& file) {
    std::vector<std::string> lines;
    std::istringstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // getline splits at LF only, so the CR of a CRLF ending is removed to keep it out of the
        // expected strings.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Finds a line by its first two bytes, so key must be a double-byte character. The result is empty
// when no line has that key, which the tests use to show that a key is absent.
std::string LineOf(const std::string& file, char32_t key) {
    const std::string prefix = G(std::u32string(1, key));
    for (const auto& line : Lines(file))
        if (line.compare(0, 2, prefix) == 0) return line;
    return {};
}

class AssociationFromWords : public ::testing::Test {
protected:
    AssociationFromWords() {
        // Besides ordinary words, the list holds the special cases: a single character, a
        // nine-character word, two person names, a word with an ASCII letter and one with a
        // character outside GBK.
        std::istringstream list(
            "中 5000 f\n中国 1000 ns\n中华人民共和国 800 ns\n中华人民共和国万岁 10 l\n中心 500 n\n"
            "国家 900 n\n王小明 2000 nr\n王小二 300 nrt\nB超 3 n\n中鿦 700 n\n发展 300 v\n头发 200 n\n");
        words_ = ParseWordList(list);
        converter_.AddCharacters("国\t國\n发\t發 髮\n头\t頭\n华\t華\n万\t萬\n岁\t歲\n");
        converter_.AddPhrases("头发\t頭髮\n");
    }
    std::vector<WordFrequency> words_;
    TraditionalConverter converter_;
};

TEST_F(AssociationFromWords, ListsFollowersAndPhrasesMostFrequentFirst) {
    const auto files = BuildAssociationFiles(words_, converter_);
    // The order follows 中国 (1000), 中华人民共和国 (800) and 中心 (500). 中鿦 at 700 would come before 中心 if
    // it were not left out.
    EXPECT_EQ(LineOf(files.cizu, U'中'), G(U"中 国华心"));
    // The nine-character word is too wide for the phrase list; the word with a character
    // outside GBK and the single character are no phrases at all.
    EXPECT_EQ(LineOf(files.phrase, U'中'), G(U"中 中国 中华人民共和国 中心 "));
    EXPECT_EQ(Lines(files.cizu).front(), G(U"中 国华心")); // the busiest key comes first
}

TEST_F(AssociationFromWords, LeavesOutPersonNamesAndTextOutsideGbk) {
    const auto files = BuildAssociationFiles(words_, converter_);
    // Both words starting with 王 carry tags beginning with nr, so the key gets no line at all.
    EXPECT_EQ(LineOf(files.cizu, U'王'), "");
    EXPECT_EQ(LineOf(files.phrase, U'王'), "");
    // This searches bytes, and the second byte of a GBK character can also be 0x42, so a word
    // added to the fixture may trip it.
    EXPECT_EQ(files.cizu.find('B'), std::string::npos);
    // No word in the list starts with 万. The pair comes from inside 中华人民共和国万岁, so followers are
    // also collected within words that are too long to be phrases.
    EXPECT_EQ(LineOf(files.cizu, U'万'), G(U"万 岁"));
}

TEST_F(AssociationFromWords, TraditionalKeysGetTraditionalWords) {
    const auto files = BuildAssociationFiles(words_, converter_);
    EXPECT_EQ(LineOf(files.phrase, U'國'), G(U"國 國家 "));
    EXPECT_EQ(LineOf(files.phrase, U'發'), G(U"發 發展 "));
    EXPECT_EQ(LineOf(files.cizu, U'頭'), G(U"頭 髮")); // converted as a phrase, not character by character
    // The simplified key keeps its own line beside the traditional one.
    EXPECT_EQ(LineOf(files.phrase, U'发'), G(U"发 发展 "));
    // 中 is written alike in both scripts: its one line holds the simplified words.
    EXPECT_EQ(LineOf(files.phrase, U'中').find(G(U"華")), std::string::npos);
}

TEST_F(AssociationFromWords, KeepsWithinTheLimits) {
    // Under these limits two of the three followers and one of the three phrases of 中 remain,
    // taken from the most frequent end.
    const auto files = BuildAssociationFiles(words_, converter_, AssociationLimits{2, 1, 2});
    EXPECT_EQ(LineOf(files.cizu, U'中'), G(U"中 国华"));
    EXPECT_EQ(LineOf(files.phrase, U'中'), G(U"中 中国 "));
}

TEST(AssociationCheck, FindsEveryKindOfBadLine) {
    // In order: a key alone, an ASCII key, a colon in place of the space, an ASCII letter among
    // the followers, and nine followers.
    const std::u32string badCizu[] = {U"中", U"ab 中", U"中:国", U"中 国a", U"中 国家人民大会堂中央"};
    for (const auto& line : badCizu) EXPECT_TRUE(CizuLineProblem(G(line)).has_value()) << G(line);
    // A lone lead byte is half a character. G cannot produce one, so it is appended raw.
    EXPECT_TRUE(CizuLineProblem(G(U"中 ") + "\xD6").has_value());
    EXPECT_FALSE(CizuLineProblem(G(U"中 国华心")).has_value());

    // This is 51 copies of a phrase that is accepted in the good line below.
    std::u32string tooMany = U"中 ";
    for (int i = 0; i < 51; ++i) tooMany += U"中国 ";
    // The faults are a missing final space, a double space, a phrase not starting with the key, a
    // one-character phrase, one of eight characters, and an ASCII letter. The good line below
    // holds a phrase of seven, just within the width.
    const std::u32string badPhrase[] = {
        U"中 中国", U"中 中国  中心 ", U"中 国家 ", U"中 中 ", U"中 中华人民共和国万 ", U"中 中a ", tooMany};
    for (const auto& line : badPhrase) EXPECT_TRUE(PhraseLineProblem(G(line)).has_value()) << G(line);
    EXPECT_FALSE(PhraseLineProblem(G(U"中 中国 中华人民共和国 ")).has_value());

    EXPECT_TRUE(CizuFileProblem(G(U"中 国\n")).has_value());            // LF alone
    EXPECT_TRUE(CizuFileProblem(G(U"中 国\r\n中 心\r\n")).has_value()); // a key twice
    EXPECT_TRUE(CizuFileProblem(G(U"中 国\r\n国 家")).has_value());     // last line unended
    EXPECT_TRUE(PhraseFileProblem("").has_value());
    EXPECT_FALSE(CizuFileProblem(G(U"中 国\r\n国 家\r\n")).has_value());
}

// The name is appended directly, so SCRIBO_HOME must end with a path separator; when it is unset,
// the name is relative to the working directory. A file that cannot be opened yields an empty
// string, which the size assertions in the test below catch.
std::string ReadProgramFile(const char* name) {
    const char* home = std::getenv("SCRIBO_HOME");
    std::ifstream in(std::string(home ? home : "") + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(GeneratedAssociationFiles, EveryLineFitsTheReaders) {
    const std::string cizu = ReadProgramFile("CiZu.dat");
    const std::string phrase = ReadProgramFile("Phrase1.phr");
    ASSERT_GT(cizu.size(), 10000u);
    ASSERT_GT(phrase.size(), 10000u);
    EXPECT_EQ(CizuFileProblem(cizu), std::nullopt);
    EXPECT_EQ(PhraseFileProblem(phrase), std::nullopt);

    // A key with phrases but no association characters would show no phrases at all.
    std::set<std::string> cizuKeys;
    for (const auto& line : Lines(cizu)) cizuKeys.insert(line.substr(0, 2));
    for (const auto& line : Lines(phrase)) EXPECT_TRUE(cizuKeys.count(line.substr(0, 2))) << line;

    EXPECT_NE(LineOf(cizu, U'中').find(G(U"国")), std::string::npos);
    EXPECT_NE(LineOf(phrase, U'國').find(G(U"國家 ")), std::string::npos);
    // The spaces on both sides make this match a whole entry, not part of a longer one.
    EXPECT_NE(LineOf(phrase, U'中').find(G(U" 中华人民共和国 ")), std::string::npos);
}

} // namespace
