#include "parlanto/PlaybackEngine.h"

#include "testing/FakeSpeech.h"

#include <gtest/gtest.h>

namespace scribo {

TEST(PlaybackEngine, CutPointScalesByGlobalThenItemSpeed) {
    struct Case {
        int length, global, item, buffer, cut;
    };
    const Case cases[] = {
        {1400, 0, 0, 4000, 1400},   // normal speed: the whole sound
        {1400, 40, 0, 4000, 1000},  // 100/140
        {1000, 150, 0, 4000, 400},  // 40 %
        {1000, -50, 0, 4000, 1500}, // slower: waits into the silence behind it
        {1000, 40, 40, 4000, 510},  // 1000*100/140 = 714, then 714*100/140 = 510
        {-1000, 0, 0, 4000, 1000},  // a pause counts by its size
        {3000, -50, 0, 4000, 4000}, // never beyond the buffer
        {999, 0, 150, 4000, 399},   // truncated toward zero
        // Speeds come from other programs' messages and the settings file: held to the scale.
        {1000, 2147483647, 0, 4000, 400},
        {1000, 0, 2147483647, 4000, 400},
        {1000, -2147483647 - 1, 0, 4000, 1500},
        {1000, 0, -2147483647 - 1, 4000, 1500},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaybackEngine::CutPoint(c.length, c.global, c.item, c.buffer), c.cut)
            << c.length << " at " << c.global << "/" << c.item;
}

TEST(PlaybackEngine, NextSoundCutsThePreviousAtItsCutPoint) {
    test::FakeWaveOutput output;
    PlaybackEngine engine(output, 100); // buffers of 200 bytes
    engine.GlobalSpeed = 40;
    std::fill_n(engine.NextBuffer(), 140, 7);
    engine.StartSound(140, 0);
    engine.WaitForCut();
    std::fill_n(engine.NextBuffer(), 50, 9);
    engine.StartSound(50, 0);

    auto played = output.PlayedSounds();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].head, 100u);
    EXPECT_EQ(played[0].data.size(), 200u);
    EXPECT_EQ(played[0].data[139], 7);
    EXPECT_EQ(played[0].data[140], 128); // silence behind the sound
    EXPECT_EQ(played[1].start, 100);     // started at the cut point of the first
    EXPECT_EQ(played[1].Marker(), 9);
    // A fresh buffer is silence, whatever a buffer held before.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(engine.NextBuffer()[0], 128);
}

TEST(PlaybackEngine, ZeroLengthStartsNothingAndWaitWithoutSoundReturns) {
    test::FakeWaveOutput output;
    PlaybackEngine engine(output, 100);
    engine.StartSound(0, 0);
    engine.WaitForCut();
    EXPECT_TRUE(output.PlayedSounds().empty());
    EXPECT_EQ(engine.MakeSilence(150), 15);
}

} // namespace scribo
