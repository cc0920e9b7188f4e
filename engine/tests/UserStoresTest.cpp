// The user stores on disk: a save is one commit of three files, whatever step a kill stops it at.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/FeaturePipeline.h"
#include "engine/TemplatePacking.h"
#include "engine/UserStores.h"
#include "testing/TestDictionary.h"

namespace glyphex {
namespace {

using Step = UserStores::SaveStep;

class UserStoresTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::path(::testing::TempDir()) /
                  (std::string("userstores_") + test->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        fine_ = (folder_ / "user.fine").string();
        coarse_ = (folder_ / "user.coarse").string();
        ink_ = (folder_ / "user.ink").string();
        image_ = test::SimpleDictionary();
        dict_ = DictionaryView::Open(image_);
        ASSERT_TRUE(dict_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::unique_ptr<UserStores> Load() {
        return UserStores::Load(*dict_, fine_.c_str(), coarse_.c_str(), ink_.c_str());
    }
    bool Save(UserStores& stores, const UserStores::StopAfter& stop = {}) {
        return stores.Save(fine_.c_str(), coarse_.c_str(), ink_.c_str(), stop);
    }
    // Sample n: one of the simple characters, taught as class 500 + n, with a coarse entry too.
    static void Teach(UserStores& stores, int n) {
        const Ink ink = test::SimpleCharacters()[static_cast<std::size_t>(n) % 7].ink;
        const auto cls = static_cast<std::uint16_t>(500 + n);
        std::vector<std::uint8_t> entry;
        AppendFineTemplate(FineTemplateFromSegments(cls, FineSegments(ink)), entry);
        stores.AddFine(cls, entry, ToInkArray(ink).data());
        const test::ContentProjection projection(test::BaseContent());
        stores.AddCoarse(cls, CoarseVector(CoarseFeatures(ink), projection.info));
    }
    // The sets saved in these tests hold samples 0..n-1, so a set is whole when its classes say so.
    static void ExpectWholeSet(const UserStores& stores, int samples) {
        ASSERT_EQ(stores.SampleCount(), samples);
        EXPECT_EQ(stores.Fine().count, samples);
        EXPECT_EQ(stores.Coarse().count, samples);
        for (int i = 0; i < samples; ++i) EXPECT_EQ(stores.SampleAt(i).cls, 500 + i);
    }
    bool LeftOver() const {
        for (const auto& p : {fine_, coarse_, ink_})
            if (std::filesystem::exists(p + ".new")) return true;
        return false;
    }

    std::filesystem::path folder_;
    std::string fine_, coarse_, ink_;
    std::vector<std::uint8_t> image_;
    std::optional<DictionaryView> dict_;
};

// A kill after any step of a save: the next load finds one whole set, the earlier one until all
// three new files are on the disk and the new one from then on, and a save after it works.
TEST_F(UserStoresTest, AKillAfterAnyStepLeavesOneWholeSet) {
    const struct {
        Step killedAfter;
        int samplesLoaded;
    } cases[] = {{Step::WroteFine, 1},   {Step::WroteCoarse, 1},   {Step::WroteInk, 2},
                 {Step::RenamedFine, 2}, {Step::RenamedCoarse, 2}, {Step::RenamedInk, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.killedAfter));
        for (const auto& p : {fine_, coarse_, ink_}) std::filesystem::remove(p), std::filesystem::remove(p + ".new");
        auto first = Load();
        ASSERT_TRUE(first);
        Teach(*first, 0);
        ASSERT_TRUE(Save(*first));

        auto second = Load();
        ASSERT_TRUE(second);
        Teach(*second, 1);
        Save(*second, [&](Step step) { return step == c.killedAfter; });

        auto recovered = Load();
        ASSERT_TRUE(recovered);
        ExpectWholeSet(*recovered, c.samplesLoaded);
        EXPECT_FALSE(LeftOver() && c.samplesLoaded == 2) << "a recovered set is renamed into place";

        Teach(*recovered, c.samplesLoaded);
        ASSERT_TRUE(Save(*recovered));
        EXPECT_FALSE(LeftOver());
        auto after = Load();
        ASSERT_TRUE(after);
        ExpectWholeSet(*after, c.samplesLoaded + 1);
    }
}

// Deleting a sample (its fine entry, its ink and its coarse entry, as the engine does) is saved by
// the same commit: a kill after any step of that save leaves the set before the deletion or the
// one after it, never a store that still holds the sample beside one that has lost it.
TEST_F(UserStoresTest, ADeletionKilledAfterAnyStepOfItsSaveLeavesOneWholeSet) {
    const struct {
        Step killedAfter;
        bool deleted;
    } cases[] = {{Step::WroteFine, false},  {Step::WroteCoarse, false},  {Step::WroteInk, true},
                 {Step::RenamedFine, true}, {Step::RenamedCoarse, true}, {Step::RenamedInk, true}};
    const test::ContentProjection projection(test::BaseContent());
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.killedAfter));
        for (const auto& p : {fine_, coarse_, ink_}) std::filesystem::remove(p), std::filesystem::remove(p + ".new");
        auto first = Load();
        ASSERT_TRUE(first);
        for (int n = 0; n < 3; ++n) Teach(*first, n);
        ASSERT_TRUE(Save(*first));

        auto second = Load();
        ASSERT_TRUE(second);
        second->RemoveSample(1);
        ASSERT_TRUE(
            second->RemoveCoarse(501, CoarseVector(CoarseFeatures(test::SimpleCharacters()[1].ink), projection.info)));
        Save(*second, [&](Step step) { return step == c.killedAfter; });

        auto recovered = Load();
        ASSERT_TRUE(recovered);
        const std::vector<int> classes = c.deleted ? std::vector<int>{500, 502} : std::vector<int>{500, 501, 502};
        ASSERT_EQ(recovered->SampleCount(), static_cast<int>(classes.size()));
        EXPECT_EQ(recovered->Fine().count, recovered->SampleCount());
        EXPECT_EQ(recovered->Coarse().count, recovered->SampleCount());
        for (std::size_t i = 0; i < classes.size(); ++i)
            EXPECT_EQ(recovered->SampleAt(static_cast<int>(i)).cls, classes[i]);
    }
}

// A rename that fails leaves the new set half in place; the next save of the same stores must not
// overwrite the ".new" file that holds the only copy of its missing part.
TEST_F(UserStoresTest, ASaveAfterAFailedRenameFinishesTheEarlierSetFirst) {
    auto stores = Load();
    Teach(*stores, 0);
    Teach(*stores, 1);
    std::filesystem::create_directories(coarse_ + "/blocked"); // the coarse store cannot be replaced
    EXPECT_FALSE(Save(*stores));
    std::filesystem::remove_all(coarse_);
    Teach(*stores, 2);
    Save(*stores, [](Step step) { return step == Step::WroteCoarse; }); // killed
    auto loaded = Load();
    ASSERT_TRUE(loaded);
    ExpectWholeSet(*loaded, 2);
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Stores written before generations were kept (ink signature GXIK, no generation) still load.
TEST_F(UserStoresTest, StoresWithoutGenerationLoadAsGenerationZero) {
    auto stores = Load();
    Teach(*stores, 0);
    ASSERT_TRUE(Save(*stores));
    for (const auto& p : {fine_, coarse_}) {
        auto bytes = ReadBytes(p);
        std::fill(bytes.begin() + 96, bytes.begin() + 100, 0);
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    auto ink = ReadBytes(ink_);
    ink.erase(ink.begin() + 4, ink.begin() + 8);
    ink[3] = 'K';
    std::ofstream(ink_, std::ios::binary).write(reinterpret_cast<const char*>(ink.data()), ink.size());
    stores = Load();
    ASSERT_TRUE(stores);
    EXPECT_EQ(stores->Generation(), 0u);
    ExpectWholeSet(*stores, 1);
}

} // namespace
} // namespace glyphex
