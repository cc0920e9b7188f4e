/*
 * Turns the length of a fetched sound into a cut point and hands the sound to the wave output. A
 * caller fills the buffer from NextBuffer, StartSound plays it and steps to the next of the three,
 * and WaitForCut then blocks until the head is done. current_ and pendingLength_ tie these calls
 * together.
 */
#include "parlanto/PlaybackEngine.h"

#include <algorithm>
#include <cstdlib>

namespace scribo {

namespace {

constexpr std::uint8_t kSilence = 128;

// One scaling step: a positive speed shortens (100 / (100 + s)), a negative one lengthens.
// Speeds arrive from other programs and from the settings file, so they are held to the scale.
long long ScaleBySpeed(long long length, int speed) {
    speed = std::clamp(speed, PlaybackEngine::kMinSpeed, PlaybackEngine::kMaxSpeed);
    // Length 1000 becomes 500 at speed 100, and 1500 at speed -50 by the line below.
    if (speed >= 0) return length * 100 / (100 + speed);
    return length * (100 - speed) / 100;
}

} // namespace

PlaybackEngine::PlaybackEngine(platform::WaveOutput& output, int sampleRate)
    : output_(output), sampleRate_(sampleRate) {
    for (auto& buffer : buffers_) buffer.assign(static_cast<std::size_t>(2 * sampleRate), kSilence);
}

int PlaybackEngine::CutPoint(int length, int globalSpeed, int itemSpeed, int bufferLength) {
    long long q = std::llabs(length);
    q = ScaleBySpeed(q, globalSpeed);
    // The speeds compound: 3000 at global 50 gives 2000, then item 100 gives 1000.
    q = ScaleBySpeed(q, itemSpeed);
    return static_cast<int>(std::clamp<long long>(q, 0, bufferLength));
}

std::uint8_t* PlaybackEngine::NextBuffer() {
    auto& buffer = buffers_[static_cast<std::size_t>(current_)];
    std::fill(buffer.begin(), buffer.end(), kSilence);
    return buffer.data();
}

void PlaybackEngine::StartSound(int length, int itemSpeed) {
    if (length == 0) return;
    pendingLength_ = length;
    const int cut = CutPoint(length, GlobalSpeed.load(), itemSpeed, BufferLength());
    const auto& buffer = buffers_[static_cast<std::size_t>(current_)];
    // The whole buffer goes along with the cut, since a lengthened cut may lie in the silence
    // behind the sound.
    output_.Play(buffer.data(), static_cast<std::size_t>(cut), buffer.size());
    current_ = (current_ + 1) % 3;
}

void PlaybackEngine::WaitForCut() {
    if (pendingLength_ == 0) return;
    // Cleared first, so a second call returns at once.
    pendingLength_ = 0;
    output_.WaitHeadDone();
}

int PlaybackEngine::MakeSilence(int ms) {
    NextBuffer();
    const auto n = static_cast<unsigned>(sampleRate_) * static_cast<unsigned>(std::max(ms, 0)) / 1000u;
    return static_cast<int>(std::min<unsigned>(n, static_cast<unsigned>(BufferLength())));
}

} // namespace scribo
