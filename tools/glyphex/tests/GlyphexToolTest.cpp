/*
 * Runs the built tool as a child process on a small generated dictionary and checks its output.
 * For each case SetUp writes a dictionary that knows four labels and an ink file of five samples.
 * The fifth label, 口, is missing from the dictionary, which makes the two RESULT lines differ.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/TestDictionary.h"
#include "platform/Gbk.h"

namespace {

using glyphex::test::Line;

// CTest runs the cases in parallel processes: each case gets its own files.
std::string Temp(const std::string& name) {
    // The folder depends only on the running case, so repeated calls with one name give the same
    // path; SetUp and the test body rely on that. It can be called only while a test is running.
    const std::string folder =
        ::testing::TempDir() + "glyphex_tool." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(folder);
    return folder + "/glyphex_tool_" + name;
}

// Expects a character that takes two bytes in GBK, such as the Chinese numerals used here.
std::uint16_t Code(const char* utf8) {
    const std::string gbk = scribo::platform::Utf8ToGbk(utf8);
    return scribo::platform::GbkCode(static_cast<unsigned char>(gbk[0]), static_cast<unsigned char>(gbk[1]));
}

// The environment text is put directly before the command for the shell to apply, so it must end
// with a space. Only standard output is collected; the exit status is dropped, and a failed popen
// gives an empty string.
std::string RunTool(const std::string& args, const std::string& environment = {}) {
    std::string out;
    FILE* p = popen((environment + std::string(GLYPHEX_TOOL) + " " + args).c_str(), "r");
    char buffer[512];
    while (p && fgets(buffer, sizeof buffer, p)) out += buffer;
    if (p) pclose(p);
    return out;
}

class GlyphexToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        glyphex::DictionaryContent c = glyphex::test::BaseContent();
        const auto chars =
            glyphex::test::SimpleCharacters(); // classes 100 (one line), 101 (two), 102 (three), 104 (cross)
        // Parallel to chars by index. The nullptr skips index 3 and keeps 十 lined up with the
        // cross at index 4.
        const char* labels[] = {"一", "二", "三", nullptr, "十"};
        for (int i = 0; i < 5; ++i) {
            if (!labels[i]) continue;
            // A label needs both entries: the code its class stands for and an ink sample to match
            // against.
            c.codes[chars[i].cls] = Code(labels[i]);
            glyphex::test::AddSample(c, 4, chars[i].cls, chars[i].ink);
        }
        const auto image = glyphex::WriteDictionary(c);
        dict_ = Temp("dict.dat");
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the tool opens it.
        std::ofstream(dict_, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        ink_ = Temp("set.ink.tsv");
        // The comment line must not count as a sample: the tests expect a total of 5.
        std::ofstream(ink_) << "# a comment\n"
                            << "一\t120,510 880,490\ts\n"
                            << "二\t200,300 800,300;100,700 900,700\ts\n"
                            << "三\t200,200 800,200;250,500 750,500;100,800 900,800\ts\n"
                            << "十\t100,500 900,500;500,100 500,900\ts\n"
                            << "口\t100,100 100,900;100,100 900,100 900,900;100,900 900,900\ts\n";
    }
    std::string dict_, ink_;
};

TEST_F(GlyphexToolTest, EvalEndsWithBothResultLines) {
    const std::string out = RunTool("eval " + dict_ + " " + ink_ + " --range 0x20 --misses " + Temp("misses.tsv"));
    // Four of five samples are read right, hence 80.00. Without 口 four remain, all right, hence
    // 100.00.
    const auto all = out.find("RESULT\tglyphex\tglyphex_tool_set\tall\t5\t80.00\t");
    const auto in = out.find("RESULT\tglyphex\tglyphex_tool_set\tin-labels\t4\t100.00\t100.00\t");
    ASSERT_NE(all, std::string::npos) << out;
    ASSERT_NE(in, std::string::npos) << out;
    EXPECT_LT(all, in);
    EXPECT_EQ(out.back(), '\n');
    // The first newline after the in-labels line is also the last character of the output, so
    // nothing follows it.
    EXPECT_EQ(out.find('\n', in), out.size() - 1); // the last line

    std::ifstream misses(Temp("misses.tsv"));
    std::string first, second;
    std::getline(misses, first);
    std::getline(misses, second);
    // A miss is a "# got: " line followed by the sample's line. 口 as the first entry shows that
    // none of the four samples before it was missed. As the reader skips lines starting with #,
    // the misses file can itself serve as input.
    EXPECT_EQ(first.rfind("# got: ", 0), 0u);
    EXPECT_EQ(second.rfind("口\t", 0), 0u);
}

// A 三 written askew and labelled 二, twice: read wrong both times as it stands; with --adapt the first
// reading is corrected, and the second is then read right, so exactly one correction is made.
TEST_F(GlyphexToolTest, AdaptCorrectsAWrongReadingOnce) {
    const std::string stream = Temp("stream.ink.tsv");
    std::ofstream(stream) << "二\t200,250 800,150;250,540 750,480;100,780 900,830\ts\n"
                          << "二\t200,250 800,150;250,540 750,480;100,780 900,830\ts\n";
    // The baseline without --adapt: no first answer is right, yet the label is offered both times,
    // which is what makes a correction possible.
    const std::string plain = RunTool("eval " + dict_ + " " + stream + " --range 0x20");
    EXPECT_NE(plain.find("RESULT\tglyphex\tglyphex_tool_stream\tall\t2\t0.00\t100.00\t"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("corrections"), std::string::npos);

    // A temporary folder of its own lets the emptiness check at the end see only what the tool
    // left behind.
    const std::string temporary = Temp("tmp");
    std::filesystem::create_directories(temporary);
    const std::string adapted =
        RunTool("eval " + dict_ + " " + stream + " --range 0x20 --adapt", "TMPDIR=" + temporary + " ");
    EXPECT_NE(adapted.find("\ncorrections 1\n"), std::string::npos) << adapted;
    // Only the second of the two readings is right, hence 50.00; the first still counts as wrong
    // although it was corrected.
    EXPECT_NE(adapted.find("RESULT\tglyphex\tglyphex_tool_stream\tall\t2\t50.00\t100.00\t"), std::string::npos)
        << adapted;
    EXPECT_TRUE(std::filesystem::is_empty(temporary)) << "the temporary store is removed";
}

TEST_F(GlyphexToolTest, RecognizePrintsOneLinePerSample) {
    const std::string out = RunTool("recognize " + dict_ + " " + ink_ + " --range 0x20");
    std::vector<std::string> lines;
    // Counts only text ended by a newline, so an unfinished last line would make the size check
    // fail.
    for (std::size_t start = 0, end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(out.substr(start, end - start));
    }
    // 口 gets a line too although the dictionary lacks it, so line numbers follow sample numbers
    // and index 3 is 十.
    ASSERT_EQ(lines.size(), 5u) << out;
    EXPECT_EQ(lines[0].rfind("一", 0), 0u);
    EXPECT_EQ(lines[3].rfind("十", 0), 0u);
}

} // namespace
