#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace scribo::platform {

// One sound output stream of 8-bit unsigned mono PCM. A new sound replaces the one playing, tail
// and all, so a sound can be cut off at the moment the next one is due.
class WaveOutput {
public:
    virtual ~WaveOutput() = default;

    // Opens the default output device at sampleRate. False with a reason when none can be opened.
    virtual bool Open(int sampleRate, std::string* error = nullptr) = 0;
    virtual void Close() = 0;

    // Stops what plays and starts data[0, length). The first headLength bytes are the head, whose
    // end WaitHeadDone waits for; the rest plays on until the next Play. The data is copied.
    virtual void Play(const std::uint8_t* data, std::size_t headLength, std::size_t length) = 0;

    // Returns when the head of the sound given last to Play has been played.
    virtual void WaitHeadDone() = 0;
};

} // namespace scribo::platform
