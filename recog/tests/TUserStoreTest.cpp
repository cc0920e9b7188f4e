// The rules of the user store over an engine double that keeps its samples in memory: what a
// correction teaches, how many samples a character keeps, and taking a lesson back.

#include "recog/TUserStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace scribo {
namespace {

// The engine double: every ink is read as kFirst, kOffered; taught samples are kept in order,
// but for kUnknown, which it does not know.
struct FakeAdaptation {
    // Recognize offers the first two codes. kOther is not offered but can be taught, and kUnknown
    // can be neither offered nor stored.
    static constexpr std::uint16_t kFirst = 0xB0A1, kOffered = 0xB0A2, kOther = 0xB0A3, kUnknown = 0xB0A4;
    // The entry points are plain C function pointers with no object argument, so the double's
    // state has to be static. It outlives a test, which is why SetUp clears it.
    static inline std::vector<std::pair<std::uint16_t, std::vector<std::int16_t>>> samples;
    static inline bool open = false;
    static inline int saves = 0;

    // Stops at the first -1, -1 pair, not at the -1, 0 that closes a stroke, and copies the
    // closing pair too. For Ink(1) the search ends at n = 6 and eight words are copied. Ink
    // without that pair would be read past its end.
    static std::vector<std::int16_t> Copy(const std::int16_t* ink) {
        std::size_t n = 0;
        while (ink[n] != -1 || ink[n + 1] != -1) n += 2;
        return std::vector<std::int16_t>(ink, ink + n + 2);
    }
    static int32_t Recognize(const int16_t*, uint16_t* candidates, int32_t) {
        candidates[0] = kFirst, candidates[1] = kOffered, candidates[2] = 0;
        return 2;
    }
    static int32_t Init(const char*, const char*, const char*) { return open = true; }
    // Counts a save when a file name is passed; a null name closes without saving. Either way the
    // double is closed and 1 is returned, so Count answers -1 until Init is called again.
    static int32_t Exit(const char* fine, const char*, const char*) {
        saves += fine != nullptr;
        return !(open = false);
    }
    static int32_t Teach(int32_t code, const int16_t* ink) {
        // Reports success although nothing is stored, so a caller cannot tell from the return
        // value that the lesson was lost.
        if (code == kUnknown) return 1;
        samples.emplace_back(static_cast<std::uint16_t>(code), Copy(ink));
        return 1;
    }
    static int32_t Count() { return open ? static_cast<int32_t>(samples.size()) : -1; }
    static int32_t Length(int32_t i) {
        return static_cast<int32_t>(samples[static_cast<std::size_t>(i)].second.size());
    }
    // The buffer must have room for the Length(i) words of the sample; the return value is its
    // character code.
    static int32_t Get(int32_t i, int16_t* buffer) {
        std::copy(samples[static_cast<std::size_t>(i)].second.begin(),
                  samples[static_cast<std::size_t>(i)].second.end(), buffer);
        return samples[static_cast<std::size_t>(i)].first;
    }
    static int32_t Delete(int32_t i) {
        // Later samples move down by one, so an index taken before a deletion may name another
        // sample after it.
        samples.erase(samples.begin() + i);
        return 1;
    }
};

class UserStore : public ::testing::Test {
protected:
    // Runs before the test body builds its TUserStore, so the table is complete by then and a test
    // can still replace an entry first.
    void SetUp() override {
        FakeAdaptation::samples.clear();
        FakeAdaptation::open = false;
        FakeAdaptation::saves = 0;
        entry_.HSCharRecognize = &FakeAdaptation::Recognize;
        entry_.HSInitAdaptation = &FakeAdaptation::Init;
        entry_.HSExitAdaptation = &FakeAdaptation::Exit;
        entry_.HSCharacterAdaptation = &FakeAdaptation::Teach;
        entry_.HSGetAdaptationCharacterNumber = &FakeAdaptation::Count;
        entry_.HSGetAdaptationCharacterBufferLength = &FakeAdaptation::Length;
        entry_.HSGetAdaptationCharacter = &FakeAdaptation::Get;
        entry_.HSDeleteAdaptationCharacter = &FakeAdaptation::Delete;
        // The test's name is part of the path, so tests of this fixture do not share a folder;
        // whatever an earlier run left there is removed.
        folder_ =
            ::testing::TempDir() + "userstore_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        std::filesystem::remove_all(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    // One stroke whose first point is (n, n), which makes n the mark by which a sample is
    // recognised later.
    static std::vector<std::int16_t> Ink(std::int16_t n) { return {n, n, 100, 100, -1, 0, -1, -1}; }
    // Reads those marks back in the order of storing, so one comparison checks both which samples
    // remain and their order.
    std::vector<std::int16_t> StoredX() const {
        std::vector<std::int16_t> xs;
        for (const auto& s : FakeAdaptation::samples) xs.push_back(s.second[0]);
        return xs;
    }

    GlyphexEntryPoints entry_;
    std::string folder_;
};

TEST_F(UserStore, TeachesOnlyACharacterOfferedButNotFirst) {
    TUserStore store(entry_, folder_);
    // Open returns a message when it has something to report; no message means the store opened
    // normally.
    ASSERT_FALSE(store.Open());
    EXPECT_EQ(store.RangeWith(0xE1), 0xE1) << "an empty store stays out of the range";
    EXPECT_FALSE(store.Teach(FakeAdaptation::kFirst, Ink(1).data(), 0xE1)) << "read right already";
    EXPECT_FALSE(store.Teach(FakeAdaptation::kOther, Ink(1).data(), 0xE1)) << "never offered";
    EXPECT_TRUE(store.Teach(FakeAdaptation::kOffered, Ink(1).data(), 0xE1));
    EXPECT_EQ(store.SampleCount(), 1);
    EXPECT_EQ(store.RangeWith(0xE1), 0xE1 | GLYPHEX_RANGE_USER);
}

TEST_F(UserStore, KeepsTheNewestSamplesOfACharacterAndTakesTheLastLessonBack) {
    TUserStore store(entry_, folder_);
    store.Open();
    for (std::int16_t n = 1; n <= TUserStore::kSamplesPerCharacter + 2; ++n)
        ASSERT_TRUE(store.Teach(FakeAdaptation::kOffered, Ink(n).data(), 0xE1));
    // Seven lessons with five samples allowed: the oldest two, 1 and 2, have made room for 6 and
    // 7.
    EXPECT_EQ(StoredX(), (std::vector<std::int16_t>{3, 4, 5, 6, 7}));
    store.TakeBackLast();
    // Taking back lesson 7 does not bring back sample 2, which was dropped for it.
    EXPECT_EQ(StoredX(), (std::vector<std::int16_t>{3, 4, 5, 6}));
    store.TakeBackLast(); // only the last lesson can be taken back
    EXPECT_EQ(StoredX().size(), 4u);
}

// A lesson on purpose needs no offer: only ink read right already, or a character the engine does
// not know, stores nothing; what is stored is kept to the newest samples like a correction.
TEST_F(UserStore, ALessonOnPurposeStoresAnyCharacterTheEngineDoesNotReadSoAlready) {
    using Lesson = TUserStore::Lesson;
    TUserStore store(entry_, folder_);
    store.Open();
    const struct {
        std::uint16_t code;
        Lesson lesson;
    } cases[] = {{FakeAdaptation::kFirst, Lesson::ReadRightAlready},
                 {FakeAdaptation::kUnknown, Lesson::NotStored},
                 {FakeAdaptation::kOffered, Lesson::Stored},
                 {FakeAdaptation::kOther, Lesson::Stored}};
    for (const auto& c : cases) EXPECT_EQ(store.TeachOnPurpose(c.code, Ink(1).data(), 0xE1), c.lesson) << c.code;
    // Of the four cases the last two were stored, one sample for each of two characters.
    EXPECT_EQ(store.SampleCount(), 2);
    EXPECT_EQ(FakeAdaptation::saves, 2) << "each stored lesson is saved at once";
    // kOther already holds Ink(1), so lessons 2 to 6 bring it to six. The oldest is dropped, which
    // leaves Ink(2) in front.
    for (std::int16_t n = 2; n <= TUserStore::kSamplesPerCharacter + 1; ++n)
        store.TeachOnPurpose(FakeAdaptation::kOther, Ink(n).data(), 0xE1);
    EXPECT_EQ(store.SamplesOf(FakeAdaptation::kOther).size(), std::size_t{TUserStore::kSamplesPerCharacter});
    EXPECT_EQ(store.SamplesOf(FakeAdaptation::kOther).front().Ink, Ink(2));
}

// Samples are deleted by what they are, not by a place in the store that may have moved meanwhile;
// every deletion is saved.
TEST_F(UserStore, DeletesOneSampleOrAllOfACharacterAndSavesEachTime) {
    TUserStore store(entry_, folder_);
    store.Open();
    for (std::int16_t n = 1; n <= 3; ++n) store.Teach(FakeAdaptation::kOffered, Ink(n).data(), 0xE1);
    store.TeachOnPurpose(FakeAdaptation::kOther, Ink(9).data(), 0xE1);
    // Taught after the other character, so the samples of kOffered do not lie side by side: the
    // order is 1, 2, 3, 9, 4.
    store.Teach(FakeAdaptation::kOffered, Ink(4).data(), 0xE1);
    // The setup lessons have saved as well, so the checks below count from here.
    const int saves = FakeAdaptation::saves;

    const TUserStore::Sample second{FakeAdaptation::kOffered, Ink(2)};
    EXPECT_TRUE(store.Delete(second));
    EXPECT_EQ(FakeAdaptation::saves, saves + 1);
    EXPECT_FALSE(store.Delete(second)) << "gone already";
    // Code and ink must both match: Ink(2) was taught for kOffered, not for kOther.
    EXPECT_FALSE(store.Delete({FakeAdaptation::kOther, Ink(2)})) << "the ink of another character";
    EXPECT_EQ(StoredX(), (std::vector<std::int16_t>{1, 3, 9, 4}));

    EXPECT_TRUE(store.DeleteAllOf(FakeAdaptation::kOffered));
    // One save for each of the two successful deletions; the two that found nothing added none.
    EXPECT_EQ(FakeAdaptation::saves, saves + 2) << "all of a character in one save";
    EXPECT_EQ(StoredX(), (std::vector<std::int16_t>{9}));
    EXPECT_TRUE(store.SamplesOf(FakeAdaptation::kOffered).empty());
    ASSERT_EQ(store.SamplesOf(FakeAdaptation::kOther).size(), 1u);
    EXPECT_EQ(store.SamplesOf(FakeAdaptation::kOther)[0].Ink, Ink(9));
}

TEST_F(UserStore, ARefusedStoreIsSetAsideWithTheDateAndLearningBeginsAfresh) {
    // The store has not been built yet, so the folder has to be made here before the damaged files
    // can be written.
    std::filesystem::create_directories(folder_);
    for (const char* name : {TUserStore::kFineName, TUserStore::kInkName}) std::ofstream(folder_ + name) << "damaged";
    // The lambda captures nothing, so it converts to the plain function pointer the table needs.
    // While the fine file exists the && stops before open is set and the result is 0; once the
    // file has been moved away the same call opens the store and returns 1.
    entry_.HSInitAdaptation = [](const char* fine, const char*, const char*) {
        // The double refuses the store while its damaged file is in place.
        return static_cast<int32_t>(!std::filesystem::exists(fine) && (FakeAdaptation::open = true));
    };
    TUserStore store(entry_, folder_);
    const auto message = store.Open();
    ASSERT_TRUE(message);
    EXPECT_NE(message->find(TUserStore::kInkName), std::string::npos);
    EXPECT_TRUE(store.IsOpen());
    int setAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        setAside += entry.path().filename().string().find(".damaged-20") != std::string::npos;
    // Both files are renamed, not just the one whose presence made Init refuse, and their content
    // is kept under the new names. The search text includes the first two digits of the year.
    EXPECT_EQ(setAside, 2);
    EXPECT_FALSE(store.Open()) << "said once";
}

} // namespace
} // namespace scribo
