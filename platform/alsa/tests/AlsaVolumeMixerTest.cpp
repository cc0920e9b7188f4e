#include "platform/alsa/AlsaVolumeMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using scribo::platform::StereoLevel;
using scribo::platform::alsa::AlsaVolumeMixer;

// Build machines rarely have a sound card: a device that does not exist must behave like a card
// without a master control, which is what the volume keys rely on.
TEST(AlsaVolumeMixer, AMissingDeviceReadsNothingAndWritesHarmlessly) {
    AlsaVolumeMixer mixer("hw:99");
    EXPECT_FALSE(mixer.HasControl());
    EXPECT_EQ(mixer.ReadVolume(), std::nullopt);
    EXPECT_EQ(mixer.ReadMute(), std::nullopt);
    mixer.WriteVolume(StereoLevel{0xFFFF, 0xFFFF});
    mixer.WriteMute(true);
}

// The library's own complaints about the missing device (nine lines on a machine without a
// mixer) stay off standard error, where one line of ours says what the missing device means; they
// reach our log at debug level.
TEST(AlsaVolumeMixer, TheLibrarysErrorLinesStayOffStandardError) {
    if (std::getenv("SCRIBO_DEBUG")) GTEST_SKIP() << "the debug log is on";
    ::testing::internal::CaptureStderr();
    { AlsaVolumeMixer mixer("hw:99"); }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("scribo.mixer: info:"), std::string::npos) << said;
    EXPECT_EQ(said.find("ALSA lib"), std::string::npos) << said;
}

// Where there is a master control, what is written reads back, within the control's steps.
TEST(AlsaVolumeMixer, TheDefaultCardReadsBackWhatWasWritten) {
    AlsaVolumeMixer mixer;
    if (!mixer.HasControl()) GTEST_SKIP() << "no sound card with a master volume here";
    const auto before = mixer.ReadVolume();
    ASSERT_TRUE(before);
    mixer.WriteVolume(StereoLevel{0x8000, 0x8000});
    const auto after = mixer.ReadVolume();
    ASSERT_TRUE(after);
    EXPECT_NEAR(after->Left, 0x8000, 0x1000);
    mixer.WriteVolume(*before);
}

} // namespace
