#pragma once

namespace scribo::platform {

// True when a sound output device can be opened for playback now.
bool WaveOutputAvailable();

} // namespace scribo::platform
