// Handwriting mode end to end with the real engine and dictionary from the program folder: two
// characters written side by side as a user would come back as two candidate lists, also when
// written so close that only the recognition-guided cut tells them apart.

#include "core/CommandCodes.h"
#include "ink/InkLines.h"
#include "recog/SampleLayout.h"
#include "testing/FakeOverlayWindow.h"
#include "platform/Gbk.h"
#include "platform/ProgramFolder.h"
#include "platform/fake/FakeScreen.h"
#include "platform/fake/ManualClock.h"
#include "platform/qt/ImageCanvas.h"
#include "testing/OffscreenApp.h"
#include "recog/TRecogReceiver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace scribo;

namespace {

const InkSample* Find(const std::vector<InkSample>& samples, const std::string& label) {
    for (const InkSample& s : samples) {
        if (s.Label == label) return &s;
    }
    return nullptr;
}

// The handwriting receiver over the real engine, the characters written side by side; the second
// one moved left by `closer` units. Returns the candidate lists as UTF-8.
std::vector<std::string> WriteAndRecognise(const std::vector<std::string>& labels, int closer, bool guided) {
    const auto samples = ReadInkLines(SCRIBO_INK_SAMPLES);
    EXPECT_TRUE(samples) << SCRIBO_INK_SAMPLES;
    if (!samples) return {};
    std::vector<const InkSample*> written;
    for (const auto& label : labels) {
        written.push_back(Find(*samples, label));
        if (!written.back()) {
            ADD_FAILURE() << label;
            return {};
        }
    }

    platform::fake::ManualClock clock;
    platform::fake::FakeScreen screen;
    platform::qt::ImageBitmapFactory bitmaps;
    platform::qt::ImageCanvas beneath({1024, 768});
    auto ink =
        std::make_unique<TFrontSign>(screen, bitmaps, std::make_unique<scribo::testing::FakeOverlayWindow>(beneath));
    TRecogReceiver receiver(clock, std::move(ink), platform::ProgramFolder());
    receiver.LoadKeys("RMSetting.dat");
    receiver.Engine().SetGuidedCut(guided);
    std::vector<int> raised;
    receiver.OnCommand = [&](int code) { raised.push_back(code); };

    // Cells of the writing field, pen samples every 6 units.
    for (const PlacedStroke& stroke : LayOutSideBySide(written, 300, 6, {160, 250}, 900)) {
        const int shift = stroke.Sample * closer;
        for (const InkPoint& p : stroke.Points) receiver.PutPoint(p.X - shift, p.Y, 0);
        receiver.PutPoint(0, 0, 0);
    }
    clock.Advance(receiver.Engine().RecogInterval());

    EXPECT_EQ(raised, std::vector<int>{cmRecognized});
    std::vector<std::string> lists;
    for (const std::string& r : receiver.Engine().ResultList()) lists.push_back(platform::GbkToUtf8(r));
    return lists;
}

std::vector<std::string> FirstCandidates(const std::vector<std::string>& lists) {
    std::vector<std::string> first;
    // Every character of these lists is three bytes of UTF-8.
    for (const std::string& list : lists) first.push_back(list.substr(0, 3));
    return first;
}

TEST(RealEngine, TwoWrittenCharactersComeBackAsTwoCandidateLists) {
    const std::vector<std::string> labels{"木", "口"};
    EXPECT_EQ(FirstCandidates(WriteAndRecognise(labels, 0, true)), labels);
}

TEST(RealEngine, NeighboursWrittenCloseAreCutApartByTheGuidedStepOnly) {
    // Moved this close, the box rules take the two for one character.
    const std::vector<std::string> labels{"木", "口"};
    EXPECT_EQ(WriteAndRecognise(labels, 120, false).size(), 1u);
    EXPECT_EQ(FirstCandidates(WriteAndRecognise(labels, 120, true)), labels);
}

} // namespace
