#pragma once

#include "platform/VolumeMixer.h"

namespace scribo {

// The speakers' volume as the volume keys see it: a volume of 0..100 (the louder channel), a
// balance of -100..100 (negative: left louder) and a mute switch, all read from and written to
// the mixer. The first write to each of the three after creation only arms it and changes nothing:
// the owner writes each once at start-up so that no key press is needed to arm them.
class TssVolumeController {
public:
    // The mixer must outlive the controller.
    explicit TssVolumeController(platform::VolumeMixer& mixer);

    // Reading Volume also refreshes the cached Balance, and the other way round.
    int Volume();
    void SetVolume(int V);
    int Balance();
    void SetBalance(int B);
    bool Mute();
    void SetMute(bool M);

private:
    void ReadLevels();
    void WriteLevels();

    platform::VolumeMixer& Mixer_;
    int Volume_ = 0;
    int Balance_ = 0;
    bool Mute_ = false;
    bool SkipFirstVolume_ = true;
    bool SkipFirstBalance_ = true;
    bool SkipFirstMute_ = true;
};

} // namespace scribo
