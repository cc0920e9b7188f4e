#include "platform/SoundDevices.h"

#include <alsa/asoundlib.h>

namespace scribo::platform {
namespace {

// ALSA reports a missing device on standard error as well; here that is an answer, not an error.
void Quiet(const char*, int, const char*, int, const char*, ...) {}

} // namespace

bool WaveOutputAvailable() {
    snd_lib_error_set_handler(Quiet);
    snd_pcm_t* pcm = nullptr;
    const bool opened = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) == 0;
    if (opened) snd_pcm_close(pcm);
    snd_lib_error_set_handler(nullptr);
    return opened;
}

} // namespace scribo::platform
