#include "platform/SoundDevices.h"

#include "platform/alsa/AlsaErrorLog.h"

#include <alsa/asoundlib.h>

namespace scribo::platform {

// ALSA's own lines about a missing device go to the debug log: here that is an answer.
bool WaveOutputAvailable() {
    alsa::RouteAlsaErrorsToLog();
    snd_pcm_t* pcm = nullptr;
    const bool opened = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) == 0;
    if (opened) snd_pcm_close(pcm);
    return opened;
}

} // namespace scribo::platform
