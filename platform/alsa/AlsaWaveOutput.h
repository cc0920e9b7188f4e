#pragma once

#include "platform/WaveOutput.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct _snd_pcm snd_pcm_t;

namespace scribo::platform {

// Sound output through ALSA's default PCM. A writer thread feeds the device in small chunks, so
// a new sound can replace the playing one at once (the device's queue is dropped) and the end of
// a sound's head is known from the frames the device has actually played. The writer never runs
// ahead of real time by more than the device's latency: devices that keep no time of their own
// (the null device, a file) then still receive what a listener would have heard.
class AlsaWaveOutput : public WaveOutput {
public:
    explicit AlsaWaveOutput(std::string device = "default") : device_(std::move(device)) {}
    ~AlsaWaveOutput() override { Close(); }

    bool Open(int sampleRate, std::string* error = nullptr) override;
    void Close() override;
    void Play(const std::uint8_t* data, std::size_t headLength, std::size_t length) override;
    void WaitHeadDone() override;

private:
    void WriterLoop();
    // Frames of the current sound the device has played, from what was written and its delay.
    std::size_t PlayedFrames();
    // Frames that real time allows to have been played since the sound started.
    std::size_t FramesDue() const;

    std::string device_;
    snd_pcm_t* pcm_ = nullptr;
    int sampleRate_ = 0;
    std::thread writer_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::uint8_t> sound_;
    std::size_t position_ = 0; // bytes of sound_ handed to the device
    std::size_t head_ = 0;
    bool headDone_ = true;
    bool reset_ = false;
    bool closing_ = false;
    unsigned generation_ = 0;
    std::chrono::steady_clock::time_point started_;
};

} // namespace scribo::platform
