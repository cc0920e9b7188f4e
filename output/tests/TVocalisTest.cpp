/*
 * Checks how a TVocalis client turns text into window messages for a separate voice panel, and
 * when it starts and ends the program behind that panel. The fixture supplies a fake poster, bell
 * and hand-moved clock, so the tests decide whether the panel exists and how much time has passed.
 * A last test sends the same messages through a real socket to a listening window.
 */
#include "output/TVocalis.h"

#include "testing/OutputFakes.h"
#include "platform/messagechannel/MessageWindow.h"
#include "platform/messagechannel/SocketMessagePoster.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace scribo {
namespace {

using namespace scribo::testing;

class TVocalisTest : public ::testing::Test {
protected:
    // A client with the given sound device and start outcome; starting "runs" the panel.
    std::unique_ptr<TVocalis> Client(bool soundDevice = true, bool startWorks = true) {
        return std::make_unique<TVocalis>(TVocalis::Outside{poster_, clock_, bell_, [=] { return soundDevice; },
                                                            [=, this] {
                                                                ++starts_;
                                                                // The panel appears at once on success; a failed
                                                                // start is still counted but leaves no window to
                                                                // post to.
                                                                if (startWorks) poster_.windows.insert(kPanel);
                                                                return startWorks;
                                                            }});
    }
    std::string Spoken() { return poster_.SpokenBytes(kPanel); }

    const std::string kPanel = TVocalis::kPanelCaption;
    platform::fake::ManualClock clock_;
    FakePoster poster_;
    FakeBell bell_;
    int starts_ = 0;
};

TEST_F(TVocalisTest, PostsOneMessagePerByteWithAlphanumericsNarrowed) {
    auto voice = Client();
    voice->SetSpeed(-20);
    struct Case {
        const char* text;
        std::string bytes;
    };
    // Full-width letters and digits shrink to one byte, while other characters keep their two GBK
    // bytes: "ｚ，x" becomes 1 + 2 + 1 = 4 messages.
    const Case cases[] = {
        {"１Ａ", "1A"},
        {"中", Gbk("中")},
        {"退格", Gbk("退格")},
        {"ｚ，x", "z" + Gbk("，") + "x"},
    };
    for (const auto& c : cases) {
        voice->Speak(Gbk(c.text));
        // Copied before Spoken() is called: each case expects its own bytes alone, so that read
        // has to empty the record.
        const auto messages = poster_.posted[kPanel];
        EXPECT_EQ(Spoken(), c.bytes) << c.text;
        for (const auto& m : messages) EXPECT_EQ(m.LParam, -20);
        // Without this step the next case would fall within the throttle and be dropped.
        clock_.Advance(TVocalis::kThrottleMs);
    }
}

// "a" is spoken at 0 ms, "b" at 500 and "c" at 899 are dropped, and "d" at 900 passes. Dropped
// texts therefore do not restart the interval, which runs from the last spoken one.
TEST_F(TVocalisTest, TextWithinTheThrottleIsDroppedWhole) {
    auto voice = Client();
    voice->Speak("a");
    clock_.Advance(500);
    voice->Speak("b");
    clock_.Advance(399);
    voice->Speak("c");
    clock_.Advance(1);
    voice->Speak("d");
    EXPECT_EQ(Spoken(), "ad");
}

TEST_F(TVocalisTest, StartsTheVoiceProgramOnlyWhenItsPanelIsMissingAndEndsOnlyWhatItStarted) {
    poster_.windows.insert(kPanel);
    Client().reset();
    EXPECT_EQ(starts_, 0);
    EXPECT_TRUE(poster_.posted[kPanel].empty()) << "a panel that was there before must not be ended";

    // With the panel gone, the second client has to start the program itself and so must end it
    // too.
    poster_.windows.clear();
    auto voice = Client();
    EXPECT_EQ(starts_, 1);
    EXPECT_TRUE(voice->Started());
    voice->SetEnabled(true);
    EXPECT_EQ(starts_, 1);
    voice.reset();
    EXPECT_EQ(poster_.posted[kPanel], (std::vector<platform::PostedMessage>{{TVocalis::WM_DESTROY, 0, 0}}));
}

TEST_F(TVocalisTest, ProgramClosedByTheUserIsStartedAgainOnTheNextEnable) {
    auto voice = Client();
    // Stands for the user closing the program; the client is not told.
    poster_.windows.clear();
    voice->Speak("a");
    EXPECT_TRUE(poster_.posted[kPanel].empty());
    voice->SetEnabled(true); // the program may still be coming up: not started twice
    EXPECT_EQ(starts_, 1);
    // The clock has stood still since the first start, so only now is the grace period over.
    clock_.Advance(TVocalis::kStartGraceMs);
    voice->SetEnabled(true);
    EXPECT_EQ(starts_, 2);
}

TEST_F(TVocalisTest, WithoutASoundDeviceItStaysDisabledAndStartsNothing) {
    auto voice = Client(false);
    EXPECT_FALSE(voice->Enabled());
    voice->SetEnabled(true);
    EXPECT_FALSE(voice->Enabled());
    EXPECT_EQ(starts_, 0);
}

TEST_F(TVocalisTest, FailedStartBeepsAndSpeakingGoesNowhere) {
    auto voice = Client(true, false);
    EXPECT_EQ(bell_.beeps, (std::vector<std::pair<int, int>>{{800, 500}}));
    EXPECT_FALSE(voice->Started());
    voice->Speak("a");
    EXPECT_TRUE(poster_.posted[kPanel].empty());
}

TEST_F(TVocalisTest, DisabledClientSpeaksNothing) {
    // The panel is present, so silence can only come from the client being disabled.
    poster_.windows.insert(kPanel);
    auto voice = Client();
    voice->SetEnabled(false);
    voice->Speak("a");
    EXPECT_EQ(Spoken(), "");
}

} // namespace
} // namespace scribo

namespace scribo {
namespace {

// The client against a real panel socket: what the voice program's window reads.
TEST(TVocalisOverTheMessageChannel, PanelReadsEveryByteInOrderAndTheEndMessage) {
    const auto runtime = std::filesystem::temp_directory_path() / ("scribo-vocalis-" + std::to_string(::getpid()));
    std::filesystem::create_directories(runtime);
    // Set before the poster and the panel are created, so that both see the private folder.
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    platform::fake::ManualClock clock;
    platform::messagechannel::SocketMessagePoster poster(clock);
    testing::FakeBell bell;
    platform::messagechannel::MessageWindow panel;
    // Starting opens the panel within this process, and the result of Listen becomes the outcome
    // of the start.
    auto voice = std::make_unique<TVocalis>(TVocalis::Outside{poster, clock, bell, [] { return true; },
                                                              [&] { return panel.Listen(TVocalis::kPanelCaption); }});
    ASSERT_TRUE(voice->Started());
    voice->Speak(testing::Gbk("中１"));
    voice.reset();

    std::vector<platform::PostedMessage> received;
    // Four messages are due: two bytes for "中", one for the narrowed digit, one for the end. The
    // limit of 20 rounds turns a lost message into a failed comparison instead of a hang.
    for (int i = 0; i < 20 && received.size() < 4; ++i) {
        clock.Advance(5);
        for (const auto& m : panel.ReadMessages()) received.push_back(m);
    }
    const std::string zhong = testing::Gbk("中");
    // The casts keep GBK bytes above 127 positive where char is signed: 0xD6 must compare as 214,
    // not -42.
    EXPECT_EQ(received,
              (std::vector<platform::PostedMessage>{{TVocalis::VM_SPEAKBYTE, static_cast<unsigned char>(zhong[0]), 0},
                                                    {TVocalis::VM_SPEAKBYTE, static_cast<unsigned char>(zhong[1]), 0},
                                                    {TVocalis::VM_SPEAKBYTE, '1', 0},
                                                    {TVocalis::WM_DESTROY, 0, 0}}));
    panel.Close();
    std::filesystem::remove_all(runtime);
}

} // namespace
} // namespace scribo
