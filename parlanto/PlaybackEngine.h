#pragma once

#include "platform/WaveOutput.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace scribo {

// Plays the sounds the workers fetch, one after another, and realises the speed settings by
// starting the next sound at a cut point: before the end of the current one when faster, in the
// silence behind it when slower. Three buffers rotate, so the sound playing, the one being
// fetched and the tail of the one before can all exist at once.
class PlaybackEngine {
public:
    PlaybackEngine(platform::WaveOutput& output, int sampleRate);

    // The current buffer (2 x SampleRate bytes), cleared to silence, to be written.
    std::uint8_t* NextBuffer();
    int BufferLength() const { return static_cast<int>(buffers_[0].size()); }

    // Starts the current buffer's sound (length 0: nothing; a negative length marks a pause and
    // counts by its size) and moves on to the next buffer.
    void StartSound(int length, int itemSpeed);

    // Waits until the sound started last reaches its cut point; at once when none is pending.
    void WaitForCut();

    // Silence of ms milliseconds in the current buffer; its length in bytes.
    int MakeSilence(int ms);

    void ForgetPending() { pendingLength_ = 0; }

    // The scale of the speed settings, in percent; speeds beyond it count as its ends.
    static constexpr int kMinSpeed = -50;
    static constexpr int kMaxSpeed = 150;

    // Percent on the scale of the speed settings; read at every StartSound.
    std::atomic<int> GlobalSpeed{0};

    // Where the next sound starts, in bytes from the start of a sound of length bytes: scaled by
    // the global speed, then by the item's, and never beyond the buffer.
    static int CutPoint(int length, int globalSpeed, int itemSpeed, int bufferLength);

private:
    platform::WaveOutput& output_;
    int sampleRate_;
    std::array<std::vector<std::uint8_t>, 3> buffers_;
    int current_ = 0;
    int pendingLength_ = 0;
};

} // namespace scribo
