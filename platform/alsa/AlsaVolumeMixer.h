#pragma once

#include "platform/VolumeMixer.h"

#include <string>

struct _snd_mixer;
struct _snd_mixer_elem;

namespace scribo::platform::alsa {

// The playback volume and switch of the default sound card's master control ("Master", else
// "Speaker", else "PCM"). Without a card, or a card without such a control, every read gives
// nothing and every write does nothing.
class AlsaVolumeMixer : public VolumeMixer {
public:
    explicit AlsaVolumeMixer(const std::string& card = "default");
    ~AlsaVolumeMixer() override;
    AlsaVolumeMixer(const AlsaVolumeMixer&) = delete;
    AlsaVolumeMixer& operator=(const AlsaVolumeMixer&) = delete;

    bool HasControl() const { return element_ != nullptr; }

    std::optional<StereoLevel> ReadVolume() override;
    void WriteVolume(StereoLevel level) override;
    std::optional<bool> ReadMute() override;
    void WriteMute(bool muted) override;

private:
    // Keeps what other programs changed in view.
    void Refresh();
    long ToAlsa(int level) const;
    int FromAlsa(long value) const;

    _snd_mixer* mixer_ = nullptr;
    _snd_mixer_elem* element_ = nullptr;
    long min_ = 0;
    long max_ = 0;
};

} // namespace scribo::platform::alsa
