/*
 * Converts between the mixer's two channel levels and a volume and balance in percent. The getters
 * reread the mixer, while the setters change one cached value and write both channels using the
 * other as last read.
 */
#include "penfunc/TssVolumeController.h"

#include <algorithm>
#include <utility>

namespace scribo {

namespace {
constexpr int kMax = platform::VolumeMixer::kMaxLevel;
}

TssVolumeController::TssVolumeController(platform::VolumeMixer& mixer) : Mixer_(mixer) {
    Mute();
    ReadLevels();
}

void TssVolumeController::ReadLevels() {
    const auto level = Mixer_.ReadVolume();
    if (!level) return; // no volume control: keep what we had
    const int louder = std::max(level->Left, level->Right);
    Volume_ = louder * 100 / kMax;
    // Zero volume has no balance, which also avoids dividing by zero. A left channel at half the
    // right gives 50.
    Balance_ = Volume_ == 0 ? 0 : (level->Right - level->Left) * 100 / louder;
}

// The louder channel carries the volume; the balance takes its share off the other one.
void TssVolumeController::WriteLevels() {
    const int x = Volume_ * kMax / 100;
    platform::StereoLevel level;
    // A balance of -40 leaves the left at x and puts the right at 60% of x.
    level.Left = Balance_ < 0 ? x : x * (100 - Balance_) / 100;
    level.Right = Balance_ < 0 ? x * (Balance_ + 100) / 100 : x;
    Mixer_.WriteVolume(level);
}

int TssVolumeController::Volume() {
    ReadLevels();
    return Volume_;
}

int TssVolumeController::Balance() {
    ReadLevels();
    return Balance_;
}

void TssVolumeController::SetVolume(int V) {
    // The range check comes first, so a rejected value does not use up the arming write.
    if (V < 0 || V > 100) return;
    if (std::exchange(SkipFirstVolume_, false)) return;
    Volume_ = V;
    WriteLevels();
}

void TssVolumeController::SetBalance(int B) {
    if (B < -100 || B > 100) return;
    if (std::exchange(SkipFirstBalance_, false)) return;
    Balance_ = B;
    WriteLevels();
}

bool TssVolumeController::Mute() {
    Mute_ = Mixer_.ReadMute().value_or(false);
    return Mute_;
}

void TssVolumeController::SetMute(bool M) {
    if (std::exchange(SkipFirstMute_, false)) return;
    Mute_ = M;
    Mixer_.WriteMute(M);
}

} // namespace scribo
