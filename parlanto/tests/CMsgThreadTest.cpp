/*
 * Checks how CMsgThread turns messages into queued speech items and played sounds, with a fake
 * speech source and a fake output. Some tests call Handle on their own thread and read the queue,
 * which needs no waiting; others call Start, post messages to the worker, wait for sounds and end
 * with Quit. The fake speech gives a known text a marker and a length, so the markers of the
 * played sounds tell what was spoken and in which order. Where a warning matters, code 0 has its
 * own marker.
 */
#include "parlanto/CMsgThread.h"

#include "testing/FakeSpeech.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace scribo {

namespace {

std::vector<SpeechItem> Drain(SpeechQueue& queue) {
    std::vector<SpeechItem> items;
    while (auto item = queue.Dequeue()) items.push_back(*item);
    return items;
}

ThreadMessage Byte(int byte, int speed = 0) { return {VM_SPEAKBYTE, byte, speed, {}}; }

// Waits (briefly, on a real worker thread) until the output has played count sounds.
std::vector<test::FakeWaveOutput::Played> WaitForSounds(test::FakeWaveOutput& output, std::size_t count) {
    // After five seconds the sounds played so far are returned, so a missing sound fails the
    // caller's checks instead of hanging the run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (output.PlayedSounds().size() < count && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return output.PlayedSounds();
}

// The thread comes last because it works on the other members: they must be built before it and
// destroyed after it. Tests change settings after construction and expect the thread to notice.
// The voice has a sample rate of 100 and is double-byte.
struct Fixture {
    test::FakeSpeech speech;
    test::FakeWaveOutput output;
    VoiceSettings settings;
    PinyinKeyMap keyMap;
    CMsgThread thread{speech, output, settings, {100, 1}, &keyMap};
};

} // namespace

TEST(CMsgThread, PairsPostedBytesIntoCharacters) {
    struct Case {
        const char* name;
        std::vector<ThreadMessage> posted;
        int type;
        std::string text;
        int speed;
    };
    // The last text is split into two literals because 'a' is also a hex digit and would otherwise
    // be taken into the escape before it.
    const Case cases[] = {
        {"double-byte character takes the second speed", {Byte(0xD6, 5), Byte(0xD0, 9)}, ITEM_CHARS, "\xD6\xD0", 9},
        {"ASCII byte is a key", {Byte('a', 3)}, ITEM_KEY, "a", 3},
        {"lone lead byte joins the next ASCII byte",
         {Byte(0xD6), Byte('a')},
         ITEM_CHARS,
         "\xD6"
         "a",
         0},
    };
    for (const auto& c : cases) {
        // A new fixture for each case, so a lead byte still waiting for its partner cannot leak
        // into the next one.
        Fixture f;
        ASSERT_TRUE(f.thread.Open());
        for (const auto& m : c.posted) f.thread.Handle(m);
        auto items = Drain(f.thread.Queue());
        ASSERT_EQ(items.size(), 1u) << c.name;
        EXPECT_EQ(items[0].Type, c.type) << c.name;
        EXPECT_EQ(items[0].Text, c.text) << c.name;
        EXPECT_EQ(items[0].Speed, c.speed) << c.name;
        f.thread.Close();
    }
}

TEST(CMsgThread, BytesOutsidePromptModeWaitAndAreDiscardedWhenItStarts) {
    Fixture f;
    ASSERT_TRUE(f.thread.Open());
    for (int i = 0; i < 32; ++i) f.thread.Handle(Byte('a'));
    f.thread.Handle({VM_SETMODE, MODE_PROMPT, 0, {}});
    EXPECT_TRUE(f.thread.Queue().Empty());
    EXPECT_EQ(f.thread.OutputMode(), MODE_PROMPT);
    f.thread.Close();
    EXPECT_TRUE(f.output.PlayedSounds().empty());
}

TEST(CMsgThread, PromptModeSpeaksPostedTextInOrderAndWarnsForWhatHasNoSound) {
    Fixture f;
    f.settings.RemindSpeed = 0;
    f.speech.chars["\xD6\xD0"] = {1, 60};
    f.speech.keys['a'] = {2, 40};
    f.speech.keys[0] = {3, 10};
    f.thread.Start();
    f.thread.Post({VM_SETMODE, MODE_PROMPT, 0, {}});
    // Four bytes make three sounds: 0xD6 and 0xD0 join into one character, while 'a' and 'z' are
    // keys.
    for (int b : {0xD6, 0xD0, int('a'), int('z')}) f.thread.Post(Byte(b));
    auto played = WaitForSounds(f.output, 3);
    f.thread.Quit();

    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].Marker(), 1);
    EXPECT_EQ(played[1].Marker(), 2);
    EXPECT_EQ(played[2].Marker(), 3); // 'z' has no sound: the warning
    // At normal speed each sound plays whole before the next starts.
    EXPECT_EQ(played[0].head, 60u);
    // The first sound is 60 long, so the second starts at 60, with neither gap nor overlap.
    EXPECT_EQ(played[1].start, 60);
}

TEST(CMsgThread, WithoutWarningNothingIsPlayedForUnknownText) {
    Fixture f;
    f.settings.RemindWarning = 0;
    f.speech.keys[0] = {3, 10};
    f.speech.keys['b'] = {2, 10};
    f.thread.Start();
    f.thread.Post({VM_SETMODE, MODE_PROMPT, 0, {}});
    f.thread.Post(Byte('z'));
    // 'b' marks the end of the wait: messages are spoken in order, so a warning for 'z' would have
    // been played first and shown up as marker 3.
    f.thread.Post(Byte('b'));
    auto played = WaitForSounds(f.output, 1);
    f.thread.Quit();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].Marker(), 2);
}

TEST(CMsgThread, WithoutOutputDeviceTheThreadEndsAndDropsMessages) {
    Fixture f;
    f.output.opens = false;
    std::string reason; // written on the thread, read after Quit has joined it
    // Set before Start, since the thread may report at once. An empty reason is stored as
    // "(none)", so the last check fails only when the callback never ran.
    f.thread.OnNoOutput = [&reason](const std::string& why) { reason = why.empty() ? "(none)" : why; };
    f.thread.Start();
    f.thread.Post({VM_SETMODE, MODE_PROMPT, 0, {}});
    f.thread.Quit();
    EXPECT_FALSE(f.thread.HasOutput());
    EXPECT_EQ(f.thread.OutputMode(), MODE_NONE);
    EXPECT_FALSE(reason.empty()) << "nobody was told that nothing will be heard";
}

TEST(CMsgThread, DoublePinyinKeysQueueTheSyllableWithTheFirstKnownTone) {
    // Two key pairs: "xi" and "ma"; the voice knows xi in tone 1 and ma in tone 2.
    const std::string xi = "\xA1\xA2", ma = "\xA1\xA3";
    struct Case {
        const char* name;
        std::string keys;
        std::vector<std::string> spoken;
    };
    const Case cases[] = {
        {"two keys make a syllable", "xi", {xi + "1"}},
        {"a third key starts a new syllable", "xia", {xi + "1"}},
        {"backspace takes back the first key", "x\bma", {ma + "2"}},
        {"a or e as first key is ignored", "aexi", {xi + "1"}},
        {"enter forgets the pending key", "x\rma", {ma + "2"}},
        {"an unknown pair keeps waiting for the second key", "mxa", {ma + "2"}},
        {"upper case letters count as lower case", "XI", {xi + "1"}},
    };
    for (const auto& c : cases) {
        Fixture f;
        // A record is four bytes, the two keys and then the two-byte syllable code, so this map
        // holds two records.
        std::string records = std::string("xi") + xi + "ma" + ma;
        f.keyMap.LoadBytes(records);
        f.speech.chars[xi + "1"] = {1, 10};
        // The voice has no sound for ma with tone 1, so the search must go on to tone 2 and queue
        // the code followed by "2".
        f.speech.chars[ma + "2"] = {2, 10};
        f.settings.RemindMSPY = 1;
        for (char k : c.keys) f.thread.Handle({VM_PINYINKEY, static_cast<unsigned char>(k), 0, {}});
        std::vector<std::string> spoken;
        for (const auto& item : Drain(f.thread.Queue())) spoken.push_back(item.Text);
        EXPECT_EQ(spoken, c.spoken) << c.name;
    }
}

TEST(CMsgThread, CommittedCharactersFollowTheirSettings) {
    Fixture f;
    // The first byte of the character is the low one: 0xD0D6 becomes D6 D0.
    f.thread.Handle({VM_IMECHAR, 0xD0D6, 0, {}});
    f.settings.RemindAfter = 0;
    // With RemindAfter at 0 this character is dropped, while the two messages after it are still
    // queued; four messages therefore leave three items.
    f.thread.Handle({VM_IMECHAR, 0xC4CE, 0, {}});
    f.thread.Handle({VM_OTHERIMECHAR, 'q', 20, {}});
    f.thread.Handle({VM_SYMBOLS, 0, 7, "xi1 ma3"});
    auto items = Drain(f.thread.Queue());
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Text, "\xD6\xD0");
    EXPECT_EQ(items[1].Text, "q");
    EXPECT_EQ(items[1].Speed, 20);
    EXPECT_EQ(items[2].Type, ITEM_SYMBOLS);
    EXPECT_EQ(items[2].Text, "xi1 ma3");
}

TEST(CMsgThread, ReadModeReadsTheTextWithFiltersAndPauses) {
    struct Case {
        const char* name;
        std::string text;
        int fastSym;
        std::vector<int> markers; // 128: a pause of silence
    };
    const Case cases[] = {
        {"runs of white space are read once", "a  b", 1, {'a', ' ', 'b'}},
        {"white space after a line end is skipped", "a\n b", 1, {'a', 'b'}},
        {"letters get a pause after them unless fast", "ab", 0, {'a', 128, 'b', 128}},
        {"a trailing lone lead byte is one character", "\xD6\xD0\xD6", 1, {1, 3}},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.settings.ReadFastSym = c.fastSym;
        // Each key's marker is its own character code, so the expected lists can be written as
        // letters.
        for (int k : {'a', 'b', ' '}) f.speech.keys[k] = {static_cast<std::uint8_t>(k), 10};
        f.speech.chars["\xD6\xD0"] = {1, 10};
        f.speech.keys[0] = {3, 10};
        ASSERT_TRUE(f.thread.Open());
        f.thread.Handle({VM_SETMODE, MODE_READ, 0, c.text});
        auto played = WaitForSounds(f.output, c.markers.size());
        // Leaves time for a surplus sound to arrive; the list is fetched again below, so one sound
        // too many also fails the case.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        f.thread.Close();
        std::vector<int> markers;
        for (const auto& p : f.output.PlayedSounds()) markers.push_back(p.Marker());
        EXPECT_EQ(markers, c.markers) << c.name;
    }
}

} // namespace scribo
