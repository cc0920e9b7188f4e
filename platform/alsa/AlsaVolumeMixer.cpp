/*
 * Maps ALSA's simple mixer controls onto the 0 to 0xFFFF levels of VolumeMixer. The constructor
 * opens the mixer, picks one control and stores its range; the reads and writes then work on
 * element_. A null element_ is the one sign of having no usable control, and every read and write
 * tests it first.
 */
#include "platform/alsa/AlsaVolumeMixer.h"

#include "platform/Log.h"
#include "platform/alsa/AlsaErrorLog.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <array>

namespace scribo::platform::alsa {

namespace {

// Tried in this order; the first with a playback volume wins.
constexpr std::array<const char*, 3> kControlNames{"Master", "Speaker", "PCM"};

snd_mixer_elem_t* FindPlaybackControl(snd_mixer_t* mixer) {
    for (const char* name : kControlNames) {
        snd_mixer_selem_id_t* id = nullptr;
        // The memory comes from the stack and is released only when the function returns, which is
        // fine for a loop this short.
        snd_mixer_selem_id_alloca(&id);
        snd_mixer_selem_id_set_index(id, 0);
        snd_mixer_selem_id_set_name(id, name);
        snd_mixer_elem_t* element = snd_mixer_find_selem(mixer, id);
        if (element && snd_mixer_selem_has_playback_volume(element)) return element;
    }
    return nullptr;
}

} // namespace

AlsaVolumeMixer::AlsaVolumeMixer(const std::string& card) {
    RouteAlsaErrorsToLog();
    snd_mixer_t* mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) < 0) return;
    // Stored before the steps that may fail, so the destructor closes the mixer even when the
    // constructor returns early.
    mixer_ = mixer;
    if (snd_mixer_attach(mixer, card.c_str()) < 0 || snd_mixer_selem_register(mixer, nullptr, nullptr) < 0 ||
        snd_mixer_load(mixer) < 0) {
        LogInfo("mixer", "no mixer on sound device " + card + "; the volume keys do nothing");
        return;
    }
    element_ = FindPlaybackControl(mixer);
    if (!element_) {
        LogInfo("mixer", "sound device " + card + " has no master volume; the volume keys do nothing");
        return;
    }
    snd_mixer_selem_get_playback_volume_range(element_, &min_, &max_);
    // An empty range would make FromAlsa divide by zero, so such a control is treated as absent.
    if (max_ <= min_) element_ = nullptr;
}

AlsaVolumeMixer::~AlsaVolumeMixer() {
    if (mixer_) snd_mixer_close(mixer_);
}

void AlsaVolumeMixer::Refresh() {
    // Handles the pending change events; without this the reads would give the values the library
    // cached earlier.
    if (mixer_) snd_mixer_handle_events(mixer_);
}

// Level 0 gives min_ and 0xFFFF gives max_. The multiplication comes first, as dividing first
// would turn every level below the top into 0.
long AlsaVolumeMixer::ToAlsa(int level) const { return min_ + (max_ - min_) * static_cast<long>(level) / kMaxLevel; }

// The division rounds down: in a range of 0 to 100, value 50 gives 50 * 65535 / 100 = 32767. It
// relies on max_ being above min_.
int AlsaVolumeMixer::FromAlsa(long value) const { return static_cast<int>((value - min_) * kMaxLevel / (max_ - min_)); }

std::optional<StereoLevel> AlsaVolumeMixer::ReadVolume() {
    if (!element_) return std::nullopt;
    Refresh();
    long left = 0;
    long right = 0;
    if (snd_mixer_selem_get_playback_volume(element_, SND_MIXER_SCHN_FRONT_LEFT, &left) < 0) return std::nullopt;
    // A mono control reports its one channel as the left.
    if (snd_mixer_selem_is_playback_mono(element_) ||
        snd_mixer_selem_get_playback_volume(element_, SND_MIXER_SCHN_FRONT_RIGHT, &right) < 0) {
        right = left;
    }
    return StereoLevel{FromAlsa(left), FromAlsa(right)};
}

void AlsaVolumeMixer::WriteVolume(StereoLevel level) {
    if (!element_) return;
    if (snd_mixer_selem_is_playback_mono(element_)) {
        // One channel has to serve both sides, so the louder one decides: left 0 and right 0xFFFF
        // set the maximum.
        snd_mixer_selem_set_playback_volume_all(element_, ToAlsa(std::max(level.Left, level.Right)));
        return;
    }
    snd_mixer_selem_set_playback_volume(element_, SND_MIXER_SCHN_FRONT_LEFT, ToAlsa(level.Left));
    snd_mixer_selem_set_playback_volume(element_, SND_MIXER_SCHN_FRONT_RIGHT, ToAlsa(level.Right));
}

// ALSA's playback switch is on when sound plays: muted is its opposite.
std::optional<bool> AlsaVolumeMixer::ReadMute() {
    if (!element_ || !snd_mixer_selem_has_playback_switch(element_)) return std::nullopt;
    Refresh();
    int on = 1;
    if (snd_mixer_selem_get_playback_switch(element_, SND_MIXER_SCHN_FRONT_LEFT, &on) < 0) return std::nullopt;
    return on == 0;
}

void AlsaVolumeMixer::WriteMute(bool muted) {
    if (!element_ || !snd_mixer_selem_has_playback_switch(element_)) return;
    snd_mixer_selem_set_playback_switch_all(element_, muted ? 0 : 1);
}

} // namespace scribo::platform::alsa
