// The C interface as a client sees it: linked against libglyphex.so, driven only through the ten
// exports.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Glyphex.h"
#include "testing/TestDictionary.h"

namespace glyphex {
namespace {

// Fills the output buffer before a call, so that a call which wrote nothing can be told from one
// which wrote an empty result, whose first word is 0.
constexpr std::uint16_t kUntouched = 0xAAAA;
// The test dictionary's characters sit in group 4.
constexpr std::int32_t kGroup4 = GLYPHEX_RANGE_SIMPLIFIED_COMMON;
// Taught samples take part in recognition only when the user bit is in the range; the taught
// sample's test relies on the difference between this and kGroup4.
constexpr std::int32_t kUserAndGroup4 = GLYPHEX_RANGE_USER | kGroup4;

// Clients keep ranges as numbers (the pen settings file holds 96 for simplified Chinese), so the
// names must never change value.
static_assert(GLYPHEX_RANGE_DIGITS == 0x01 && GLYPHEX_RANGE_LETTERS == 0x06 && GLYPHEX_RANGE_PUNCTUATION == 0x08 &&
              GLYPHEX_RANGE_SIMPLIFIED == 0x60 && GLYPHEX_RANGE_TRADITIONAL == 0x80 &&
              GLYPHEX_RANGE_ALL_GROUPS == 0xEF && GLYPHEX_RANGE_USER == 0x1000);

// CTest runs every case as a process of its own, in parallel: each case gets its own files.
std::string TempPath(const std::string& name) {
    // The test info is null outside a running test, so paths can be made in SetUp or a test body
    // but not in a static initialiser. The same name gives the same path throughout one test,
    // which lets a later step reopen an earlier file.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return ::testing::TempDir() + "glyphex_" + test->test_suite_name() + "." + test->name() + "_" + name;
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // The stream is a temporary and closes at the end of this statement, so the engine can read
    // the complete file straight afterwards. An existing file is replaced, not extended.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::string& path) { return std::ifstream(path).good(); }

struct Result {
    int count;
    std::vector<std::uint16_t> words;
};

Result Recognize(const std::vector<std::int16_t>& ink, std::int32_t range) {
    // Ten candidates and the closing 0 need 11 words, so 12 leave one to spare and words[count]
    // can be read even at a count of 10.
    std::vector<std::uint16_t> buffer(12, kUntouched);
    const int n = HSCharRecognize(ink.data(), buffer.data(), range);
    return Result{n, buffer};
}

// The engine is one per process and is reached without a handle, so each test must leave it
// stopped. TearDown can end it unconditionally because ending a stopped engine succeeds too.
class ExportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dictPath_ = TempPath("simple.dat");
        WriteBytes(dictPath_, test::SimpleDictionary());
    }
    void TearDown() override { HSEndCharRecogEngine(); }
    // Kind 2 takes a file path; kind 1, used further down, takes a pointer to an image in memory.
    bool Start() { return HSStartCharRecogEngine(dictPath_.c_str(), 2) == 1; }

    std::string dictPath_;
};

TEST_F(ExportsTest, GuardsLeaveTheBufferAlone) {
    const auto ink = ToInkArray(test::SimpleCharacters()[0].ink);
    EXPECT_EQ(HSEndCharRecogEngine(), 1); // ending a stopped engine does nothing
    Result r = Recognize(ink, kGroup4);   // not started
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.words[0], kUntouched);

    // None of these four failed starts may get in the way of the proper start that follows.
    EXPECT_EQ(HSStartCharRecogEngine(dictPath_.c_str(), 3), 0);
    EXPECT_EQ(HSStartCharRecogEngine(TempPath("missing.dat").c_str(), 2), 0);
    EXPECT_EQ(HSStartCharRecogEngine(nullptr, 2), 0);
    EXPECT_EQ(HSStartCharRecogEngine(nullptr, 1), 0);
    ASSERT_TRUE(Start());

    std::vector<std::uint16_t> buffer(12, kUntouched);
    EXPECT_EQ(HSCharRecognize(nullptr, buffer.data(), kGroup4), 0);
    EXPECT_EQ(HSCharRecognize(ink.data(), nullptr, kGroup4), 0);
    EXPECT_EQ(buffer[0], kUntouched);
}

// The class must come first for its own ink, and the code after the last candidate must be 0,
// since clients may read the list up to that 0.
TEST_F(ExportsTest, RecognisesTheInkItsTemplatesCameFrom) {
    ASSERT_TRUE(Start());
    for (const auto& sample : test::SimpleCharacters()) {
        const Result r = Recognize(ToInkArray(sample.ink), kGroup4);
        ASSERT_GE(r.count, 1);
        EXPECT_LE(r.count, 10);
        EXPECT_EQ(r.words[0], test::CodeOfClass(sample.cls));
        EXPECT_EQ(r.words[r.count], 0);
    }
}

TEST_F(ExportsTest, RangeSelectsGroupsAndIgnoresHighBits) {
    ASSERT_TRUE(Start());
    const auto ink = ToInkArray(test::SimpleCharacters()[3].ink);
    const Result none = Recognize(ink, 0);
    // With a running engine and no group selected the call does write: it puts the closing 0 in
    // the first word, unlike the guarded calls, which leave the buffer untouched.
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.words[0], 0);
    EXPECT_EQ(Recognize(ink, 0x10).count, 0); // a bit no group has
    // Whole buffers are compared, so the order of the candidates and the words after the 0 have to
    // agree as well.
    EXPECT_EQ(Recognize(ink, 0x7FFF0000 | kGroup4).words, Recognize(ink, kGroup4).words);
    // Seeds only (group 5 is empty): exactly eight candidates, all seed classes.
    const Result seeds = Recognize(ink, GLYPHEX_RANGE_SIMPLIFIED_RARE);
    EXPECT_EQ(seeds.count, 8);
    EXPECT_EQ(seeds.words[8], 0);
}

TEST_F(ExportsTest, BorrowedImageStaysTheCallers) {
    const std::vector<std::uint8_t> image = test::SimpleDictionary();
    const std::vector<std::uint8_t> copy = image;
    ASSERT_EQ(HSStartCharRecogEngine(image.data(), 1), 1);
    const auto ink = ToInkArray(test::SimpleCharacters()[1].ink);
    EXPECT_EQ(Recognize(ink, kGroup4).words[0], test::CodeOfClass(101));
    EXPECT_EQ(HSEndCharRecogEngine(), 1);
    // Neither recognition nor ending the engine may write to the caller's memory.
    EXPECT_EQ(image, copy);
    ASSERT_EQ(HSStartCharRecogEngine(image.data(), 1), 1); // still usable, so never freed
}

TEST_F(ExportsTest, StartingAgainReplacesOnlyOnSuccess) {
    ASSERT_TRUE(Start());
    const auto ink = ToInkArray(test::SimpleCharacters()[1].ink);
    const std::string corrupt = TempPath("corrupt.dat");
    auto bytes = test::SimpleDictionary();
    // Half the file is gone while the header still declares the full sizes, so the image cannot be
    // opened.
    bytes.resize(bytes.size() / 2);
    WriteBytes(corrupt, bytes);
    EXPECT_EQ(HSStartCharRecogEngine(corrupt.c_str(), 2), 0);
    EXPECT_EQ(Recognize(ink, kGroup4).words[0], test::CodeOfClass(101)); // the first one still runs

    // The same ink is filed here under class 999 instead of 101, so the first candidate tells
    // which dictionary is in use.
    DictionaryContent other = test::BaseContent();
    test::AddSample(other, 4, 999, test::SimpleCharacters()[1].ink);
    const std::string otherPath = TempPath("other.dat");
    WriteBytes(otherPath, WriteDictionary(other));
    ASSERT_EQ(HSStartCharRecogEngine(otherPath.c_str(), 2), 1);
    EXPECT_EQ(Recognize(ink, kGroup4).words[0], test::CodeOfClass(999));
}

// Values are x, y pairs: -1, 0 ends a stroke and -1, -1 ends the ink. Writing them out by hand
// allows ink that is malformed or has no samples.
std::vector<std::int16_t> Raw(std::initializer_list<std::int16_t> values) { return values; }

TEST_F(ExportsTest, SurvivesDegenerateInk) {
    ASSERT_TRUE(Start());
    std::vector<std::vector<std::int16_t>> inks = {
        Raw({-1, -1}),
        Raw({-1, 0, -1, 0, -1, -1}),
        Raw({7, 7, -1, 0, -1, -1}),
        Raw({5, 5, 5, 5, 5, 5, -1, 0, -1, -1}),
        Raw({32767, 32767, 0, 0, -1, 0, 0, 32767, 32767, 0, -1, 0, -1, -1}),
        Raw({-300, -2, 100, 32767, -1, 0, -1, -1}),
        Raw({10, 10, 20, 20, 30, 5, -1, -1}), // no stroke end before the end pair
        Raw({10, 10, 20, 20, 7, -1}),         // end pair with another x
    };
    test::Lcg rng(9);
    std::vector<std::int16_t> scribble;
    // Coordinates are never negative, so no random pair can pass for a marker. A stroke ends after
    // every seventh sample: 200000 samples make 28571 full strokes, and the 3 left over are closed
    // after the loop.
    for (int i = 0; i < 200000; ++i) {
        scribble.push_back(static_cast<std::int16_t>(rng.Range(0, 32767)));
        scribble.push_back(static_cast<std::int16_t>(rng.Range(0, 32767)));
        if (i % 7 == 6) scribble.insert(scribble.end(), {-1, 0});
    }
    scribble.insert(scribble.end(), {-1, 0, -1, -1});
    inks.push_back(scribble);
    std::vector<std::int16_t> sameColumn;
    // 3000 strokes run the full height within columns 100 and 101, which gives long paths on
    // almost no width.
    for (int i = 0; i < 3000; ++i) sameColumn.insert(sameColumn.end(), {100, 0, 100, 32767, 101, 0, -1, 0});
    sameColumn.insert(sameColumn.end(), {-1, -1});
    inks.push_back(sameColumn);

    for (std::size_t i = 0; i < inks.size(); ++i) {
        const std::vector<std::int16_t> before = inks[i];
        // This range also sets the user bit, although no user stores are open in this test.
        const Result r = Recognize(inks[i], 0xFFFF);
        EXPECT_LE(r.count, 10) << i;
        EXPECT_EQ(r.words[r.count], 0) << i;
        EXPECT_EQ(inks[i], before) << "the caller's ink is never written, case " << i;
    }
}

// Adds the three user store files to the running engine. Init loads them and Exit saves and closes
// them, so a test does an Exit and an Init to see what really reached the files.
class AdaptationTest : public ExportsTest {
protected:
    void SetUp() override {
        ExportsTest::SetUp();
        fine_ = TempPath("user.fine");
        coarse_ = TempPath("user.coarse");
        ink_ = TempPath("user.ink");
        // Files left by an earlier run would be loaded as taught samples, while missing files give
        // empty stores.
        for (const auto& p : {fine_, coarse_, ink_}) std::remove(p.c_str());
        // A fatal failure in SetUp makes the framework skip the test body, so no test here runs on
        // a stopped engine.
        ASSERT_TRUE(Start());
    }
    int Init() { return HSInitAdaptation(fine_.c_str(), coarse_.c_str(), ink_.c_str()); }
    int Exit() { return HSExitAdaptation(fine_.c_str(), coarse_.c_str(), ink_.c_str()); }
    std::vector<std::int16_t> Ink(int i) const { return ToInkArray(test::SimpleCharacters()[i].ink); }

    std::string fine_, coarse_, ink_;
};

TEST_F(AdaptationTest, CallsBeforeInitDoNothing) {
    std::vector<std::int16_t> buffer(4, 7);
    EXPECT_EQ(HSGetAdaptationCharacterNumber(), -1);
    EXPECT_EQ(HSGetAdaptationCharacterBufferLength(0), -1);
    // A failed call still returns a code, that of class 0, so the return value alone does not show
    // the failure; the untouched buffer does.
    EXPECT_EQ(HSGetAdaptationCharacter(0, buffer.data()), test::CodeOfClass(0));
    EXPECT_EQ(buffer[0], 7);
    EXPECT_EQ(HSDeleteAdaptationCharacter(0), -1);
    // The result is 1 although nothing can be stored yet. Tests that need to know whether a sample
    // was taken ask for the count instead.
    EXPECT_EQ(HSCharacterAdaptation(test::CodeOfClass(100), Ink(0).data()), 1);
    HSEndCharRecogEngine();
    // The stores need a running engine, both to open and to save.
    EXPECT_EQ(Init(), 0);
    EXPECT_EQ(Exit(), 0);
}

TEST_F(AdaptationTest, TeachesOnlyWhatIsNotRecognised) {
    ASSERT_EQ(Init(), 1);
    EXPECT_EQ(HSGetAdaptationCharacterNumber(), 0);
    EXPECT_EQ(HSCharacterAdaptation(test::CodeOfClass(100), Ink(0).data()), 1); // already first
    EXPECT_EQ(HSCharacterAdaptation(0x0001, Ink(0).data()), 1);                 // unknown code
    EXPECT_EQ(HSGetAdaptationCharacterNumber(), 0);
    ASSERT_EQ(Exit(), 1);
    EXPECT_FALSE(FileExists(fine_) || FileExists(coarse_) || FileExists(ink_)); // nothing changed
}

TEST_F(AdaptationTest, TaughtSampleIsRecognisedStoredAndDeleted) {
    ASSERT_EQ(Init(), 1);
    // A shape the dictionary does not hold, so that nothing else matches it as well.
    const auto ink =
        ToInkArray(InkFromStrokes({test::Line({800, 100}, {200, 900}), test::Line({300, 300}, {700, 600})}));
    const std::uint16_t code = test::CodeOfClass(500);
    HSCharacterAdaptation(code, ink.data());
    ASSERT_EQ(HSGetAdaptationCharacterNumber(), 1);
    HSCharacterAdaptation(code, ink.data()); // now found through the user stores
    ASSERT_EQ(HSGetAdaptationCharacterNumber(), 1);
    EXPECT_EQ(Recognize(ink, kUserAndGroup4).words[0], code);
    // Without the user bit the taught sample must not be found, which shows that the match above
    // came from the user stores and not from the dictionary.
    EXPECT_NE(Recognize(ink, kGroup4).words[0], code);

    // The length counts 16-bit values, end markers included, so it is the size a caller's buffer
    // needs.
    ASSERT_EQ(HSGetAdaptationCharacterBufferLength(0), static_cast<int>(ink.size()));
    EXPECT_EQ(HSGetAdaptationCharacterBufferLength(1), -1);
    std::vector<std::int16_t> copy(ink.size());
    EXPECT_EQ(HSGetAdaptationCharacter(0, copy.data()), code);
    EXPECT_EQ(copy, ink);

    // The stores survive a round trip through their files.
    ASSERT_EQ(Exit(), 1);
    ASSERT_EQ(Init(), 1);
    ASSERT_EQ(HSGetAdaptationCharacterNumber(), 1);
    EXPECT_EQ(Recognize(ink, kUserAndGroup4).words[0], code);

    EXPECT_EQ(HSDeleteAdaptationCharacter(-1), -1);
    EXPECT_GT(HSDeleteAdaptationCharacter(0), 0);
    EXPECT_EQ(HSGetAdaptationCharacterNumber(), 0);
    const Result after = Recognize(ink, kUserAndGroup4);
    // Only the first count words are candidates; what follows them is no result and stays out of
    // the search.
    EXPECT_EQ(std::find(after.words.begin(), after.words.begin() + after.count, code),
              after.words.begin() + after.count);
}

TEST_F(AdaptationTest, FullStoreDropsTheOldestSample) {
    ASSERT_EQ(Init(), 1);
    const auto ink = Ink(0);
    // Each code is new, so the same ink is never recognised as the code being taught and is stored
    // every time. The 501 lessons exceed the limit of 500 by one: class 1000 goes and the others
    // move down, leaving 1001 at index 0 and 1500 at index 499.
    for (int i = 0; i <= 500; ++i) HSCharacterAdaptation(test::CodeOfClass(1000 + i), ink.data());
    EXPECT_EQ(HSGetAdaptationCharacterNumber(), 500);
    std::vector<std::int16_t> copy(ink.size());
    EXPECT_EQ(HSGetAdaptationCharacter(0, copy.data()), test::CodeOfClass(1001));
    EXPECT_EQ(HSGetAdaptationCharacter(499, copy.data()), test::CodeOfClass(1500));
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as empty, the same as a file without content.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(AdaptationTest, AFailedSaveLeavesTheEarlierSetWholeAndLosesNothing) {
    ASSERT_EQ(Init(), 1);
    HSCharacterAdaptation(test::CodeOfClass(1000), Ink(0).data());
    ASSERT_EQ(Exit(), 1);
    const auto fineBefore = ReadBytes(fine_);
    ASSERT_EQ(Init(), 1);
    HSCharacterAdaptation(test::CodeOfClass(1001), Ink(0).data());
    // The ink store's folder has gone: nothing may be replaced, and the teaching stays open.
    const std::string lostInk = TempPath("gone/user.ink");
    EXPECT_EQ(HSExitAdaptation(fine_.c_str(), coarse_.c_str(), lostInk.c_str()), 0);
    EXPECT_EQ(ReadBytes(fine_), fineBefore);
    EXPECT_FALSE(FileExists(fine_ + ".new"));
    EXPECT_EQ(HSGetAdaptationCharacterNumber(), 2);
    // The failed exit kept both samples in memory, so a second exit with good paths can still save
    // them; loading them again proves it.
    ASSERT_EQ(Exit(), 1);
    ASSERT_EQ(Init(), 1);
    EXPECT_EQ(HSGetAdaptationCharacterNumber(), 2);
}

TEST_F(AdaptationTest, BytesAfterTheLastEntryAreDroppedAndTeachingGoesOn) {
    ASSERT_EQ(Init(), 1);
    HSCharacterAdaptation(test::CodeOfClass(1000), Ink(0).data());
    ASSERT_EQ(Exit(), 1);
    for (const std::string& path : {fine_, coarse_, ink_}) {
        // Appending to a missing file would create one that holds nothing but the stray bytes.
        if (!FileExists(path)) continue;
        auto bytes = ReadBytes(path);
        bytes.insert(bytes.end(), {0x07, 0x00, 0x33});
        WriteBytes(path, bytes);
    }
    ASSERT_EQ(Init(), 1);
    // If the stray bytes were kept, this sample would be saved behind them and the next load would
    // not find it where the second entry should start.
    HSCharacterAdaptation(test::CodeOfClass(1001), Ink(1).data());
    ASSERT_EQ(Exit(), 1);
    ASSERT_EQ(Init(), 1);
    ASSERT_EQ(HSGetAdaptationCharacterNumber(), 2);
    std::vector<std::int16_t> copy(Ink(1).size());
    EXPECT_EQ(HSGetAdaptationCharacter(1, copy.data()), test::CodeOfClass(1001));
}

// A store written elsewhere with more entries than the limit comes down to it, oldest first.
TEST_F(AdaptationTest, AnOverfullStoreShedsDownToTheLimit) {
    ASSERT_EQ(Init(), 1);
    const auto ink = Ink(0);
    for (int i = 0; i < 500; ++i) HSCharacterAdaptation(test::CodeOfClass(1000 + i), ink.data());
    ASSERT_EQ(Exit(), 1);
    // Append the first 100 entries and samples once more: 600 in each store.
    auto fine = ReadBytes(fine_);
    auto inks = ReadBytes(ink_);
    // The ink store: signature, generation, count, samples.
    const std::size_t fineEntry = (fine.size() - 256) / 500, inkSample = (inks.size() - 12) / 500;
    fine.insert(fine.end(), fine.begin() + 256, fine.begin() + 256 + 100 * static_cast<std::ptrdiff_t>(fineEntry));
    inks.insert(inks.end(), inks.begin() + 12, inks.begin() + 12 + 100 * static_cast<std::ptrdiff_t>(inkSample));
    // The count is stored low byte first: 600 is 2 * 256 + 88, so the bytes become 88 and 2. Both
    // counts must match the entries now in their files, and the two stores must agree with each
    // other.
    fine[64] = static_cast<std::uint8_t>(600 & 0xFF), fine[65] = 600 >> 8;
    inks[8] = static_cast<std::uint8_t>(600 & 0xFF), inks[9] = 600 >> 8;
    WriteBytes(fine_, fine);
    WriteBytes(ink_, inks);
    ASSERT_EQ(Init(), 1);
    // Loading accepts more than the limit; shedding happens when the next sample is taught.
    ASSERT_EQ(HSGetAdaptationCharacterNumber(), 600);
    HSCharacterAdaptation(test::CodeOfClass(2000), ink.data());
    // 600 samples and the new one make 601, so 101 have to go in a single call, not just one. The
    // new sample is kept and stands last.
    EXPECT_EQ(HSGetAdaptationCharacterNumber(), 500);
    std::vector<std::int16_t> copy(ink.size());
    EXPECT_EQ(HSGetAdaptationCharacter(499, copy.data()), test::CodeOfClass(2000));
}

// Each bad file is removed before the next is written, so every refusal has a single cause, and
// the last call shows that Init works once they are gone.
TEST_F(AdaptationTest, RejectsStoreFilesThatAreNotStores) {
    WriteBytes(fine_, {1, 2, 3});
    EXPECT_EQ(Init(), 0);
    std::remove(fine_.c_str());
    WriteBytes(ink_, {'G', 'X', 'I', 'K', 1, 0, 0, 0}); // one sample promised, none there
    EXPECT_EQ(Init(), 0);
    std::remove(ink_.c_str());
    std::vector<std::uint8_t> otherProjection(256, 0); // a coarse store made for L = 8
    otherProjection[68] = 8;
    otherProjection[72] = 8;
    otherProjection[76] = 0;
    // Low byte first, 0 and 4 make 4 * 256 = 1024. Entries for a vector length of 8 would be 11
    // bytes long, so reading them at another length would run across entry borders.
    otherProjection[77] = 4;
    otherProjection[80] = 8;
    WriteBytes(coarse_, otherProjection);
    EXPECT_EQ(Init(), 0);
    std::remove(coarse_.c_str());
    EXPECT_EQ(Init(), 1);
}

} // namespace
} // namespace glyphex
