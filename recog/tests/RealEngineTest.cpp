// Handwriting mode end to end with the real engine and dictionary from the program folder: two
// characters written side by side as a user would come back as two candidate lists.

#include "core/CommandCodes.h"
#include "ink/InkLines.h"
#include "ink/SampleLayout.h"
#include "ink/render/tests/FakeOverlayWindow.h"
#include "platform/Gbk.h"
#include "platform/ProgramFolder.h"
#include "platform/fake/FakeScreen.h"
#include "platform/fake/ManualClock.h"
#include "platform/qt/ImageCanvas.h"
#include "platform/qt/tests/OffscreenApp.h"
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

TEST(RealEngine, TwoWrittenCharactersComeBackAsTwoCandidateLists) {
    const auto samples = ReadInkLines(SCRIBO_INK_SAMPLES);
    ASSERT_TRUE(samples) << SCRIBO_INK_SAMPLES;
    const std::vector<std::string> labels{"木", "口"};
    std::vector<const InkSample*> written;
    for (const auto& label : labels) {
        written.push_back(Find(*samples, label));
        ASSERT_NE(written.back(), nullptr) << label;
    }

    platform::fake::ManualClock clock;
    platform::fake::FakeScreen screen;
    platform::qt::ImageBitmapFactory bitmaps;
    platform::qt::ImageCanvas beneath({1024, 768});
    auto ink = std::make_unique<TFrontSign>(screen, bitmaps, std::make_unique<scribo::testing::FakeOverlayWindow>(beneath));
    TRecogReceiver receiver(clock, std::move(ink), platform::ProgramFolder());
    receiver.LoadKeys("RMSetting.dat");
    std::vector<int> raised;
    receiver.OnCommand = [&](int code) { raised.push_back(code); };

    // Two cells of the writing field, a little apart, pen samples every 6 units.
    for (const PlacedStroke& stroke : LayOutSideBySide(written, 300, 6, {160, 250}, 900)) {
        for (const InkPoint& p : stroke.Points) receiver.PutPoint(p.X, p.Y, 0);
        receiver.PutPoint(0, 0, 0);
    }
    clock.Advance(receiver.Engine().RecogInterval());

    EXPECT_EQ(raised, std::vector<int>{cmRecognized});
    const auto& results = receiver.Engine().ResultList();
    ASSERT_EQ(results.size(), labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        ASSERT_GE(results[i].size(), 2u) << labels[i];
        EXPECT_EQ(platform::GbkToUtf8(results[i].substr(0, 2)), labels[i])
            << "candidates: " << platform::GbkToUtf8(results[i]);
    }
}

} // namespace
