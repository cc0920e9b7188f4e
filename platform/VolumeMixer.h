#pragma once

#include <optional>

namespace scribo::platform {

// The two channels of a stereo volume control, each 0 (silent) to 0xFFFF (loudest).
struct StereoLevel {
    int Left = 0;
    int Right = 0;
    friend bool operator==(const StereoLevel&, const StereoLevel&) = default;
};

// The playback volume and mute switch of the speakers of the default sound device. A control the
// device does not have reads as nothing, and writing it does nothing.
class VolumeMixer {
public:
    static constexpr int kMaxLevel = 0xFFFF;

    virtual ~VolumeMixer() = default;

    virtual std::optional<StereoLevel> ReadVolume() = 0;
    virtual void WriteVolume(StereoLevel level) = 0;
    virtual std::optional<bool> ReadMute() = 0;
    virtual void WriteMute(bool muted) = 0;
};

} // namespace scribo::platform
