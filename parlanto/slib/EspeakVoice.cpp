#include "parlanto/slib/EspeakVoice.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace scribo {

namespace {

// Samples quieter than this (of 32767) count as silence when trimming.
constexpr int kSilenceThreshold = 400;
// Kept after the last audible sample so a syllable's decay is not cut.
constexpr double kTailSeconds = 0.04;

std::vector<std::int16_t>* g_collecting = nullptr;

int Collect(short* wav, int count, espeak_EVENT*) {
    if (wav != nullptr && count > 0 && g_collecting != nullptr)
        g_collecting->insert(g_collecting->end(), wav, wav + count);
    return 0;
}

} // namespace

bool EspeakVoice::Open(const std::string& voiceName, int sampleRate) {
    std::lock_guard lock(mutex_);
    sourceRate_ = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
    if (sourceRate_ <= 0) return false;
    espeak_SetSynthCallback(Collect);
    if (espeak_SetVoiceByName(voiceName.c_str()) != EE_OK) {
        espeak_Terminate();
        return false;
    }
    // Faster than espeak-ng's default: single characters are short, and the speed settings cut
    // sounds short on top of this.
    espeak_SetParameter(espeakRATE, 200, 0);
    sampleRate_ = sampleRate;
    open_ = true;
    return true;
}

void EspeakVoice::Close() {
    std::lock_guard lock(mutex_);
    if (open_) espeak_Terminate();
    open_ = false;
}

std::vector<std::uint8_t> EspeakVoice::Speak(const std::string& utf8, std::size_t maxBytes) {
    std::lock_guard lock(mutex_);
    if (!open_ || utf8.empty()) return {};
    std::vector<std::int16_t> samples;
    g_collecting = &samples;
    // espeak-ng varies its voicing with rand(); a fixed seed makes a text sound the same every
    // time, so a sound can be recognised again (in tests) and the cut points stay stable.
    std::srand(1);
    espeak_Synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    espeak_Synchronize();
    g_collecting = nullptr;
    auto sound = ToUnsigned8(samples, sourceRate_, sampleRate_);
    if (sound.size() > maxBytes) sound.resize(maxBytes);
    return sound;
}

std::vector<std::uint8_t> ToUnsigned8(const std::vector<std::int16_t>& samples, int sourceRate, int targetRate) {
    auto loud = [](std::int16_t s) { return std::abs(static_cast<int>(s)) > kSilenceThreshold; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    if (first == samples.end()) return {};
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
    const std::size_t begin = static_cast<std::size_t>(first - samples.begin());
    const std::size_t end = std::min(samples.size(), static_cast<std::size_t>(last - samples.begin()) +
                                                         static_cast<std::size_t>(kTailSeconds * sourceRate));
    const double step = static_cast<double>(sourceRate) / targetRate;
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>((end - begin) / step) + 1);
    for (double pos = static_cast<double>(begin); pos < static_cast<double>(end - 1); pos += step) {
        const auto i = static_cast<std::size_t>(pos);
        const double frac = pos - static_cast<double>(i);
        const double value = samples[i] * (1.0 - frac) + samples[i + 1] * frac;
        out.push_back(static_cast<std::uint8_t>(std::clamp(128.0 + value / 256.0, 0.0, 255.0)));
    }
    return out;
}

std::vector<std::uint8_t> WarningTone(int sampleRate) {
    // Two 70 ms tones, high then low, so the warning is unlike any speech sound.
    const double pi = std::acos(-1.0);
    std::vector<std::uint8_t> out;
    for (double freq : {1320.0, 880.0}) {
        const int n = sampleRate * 70 / 1000;
        for (int i = 0; i < n; ++i) {
            const double envelope = std::min(1.0, std::min(i, n - i) / (sampleRate * 0.005));
            out.push_back(
                static_cast<std::uint8_t>(128.0 + 60.0 * envelope * std::sin(2 * pi * freq * i / sampleRate)));
        }
    }
    return out;
}

} // namespace scribo
