#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace scribo {

// One espeak-ng voice that turns UTF-8 text into 8-bit unsigned mono sound at a chosen rate.
// espeak-ng keeps one process-wide state, so every call is serialised here.
class EspeakVoice {
public:
    // False when espeak-ng or the voice cannot be loaded.
    bool Open(const std::string& voiceName, int sampleRate);
    void Close();

    // Speech for text with leading and trailing silence trimmed, at most maxBytes long; empty
    // when espeak-ng produced no audible sound.
    std::vector<std::uint8_t> Speak(const std::string& utf8, std::size_t maxBytes);

    int SampleRate() const { return sampleRate_; }

private:
    std::mutex mutex_;
    bool open_ = false;
    int sourceRate_ = 0;
    int sampleRate_ = 0;
};

// The warning sound: a short two-tone beep, 8-bit unsigned.
std::vector<std::uint8_t> WarningTone(int sampleRate);

// Converts 16-bit samples at sourceRate to 8-bit unsigned at targetRate (linear interpolation),
// with leading and trailing near-silence removed.
std::vector<std::uint8_t> ToUnsigned8(const std::vector<std::int16_t>& samples, int sourceRate, int targetRate);

} // namespace scribo
