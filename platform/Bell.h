#pragma once

namespace scribo::platform {

// The desktop's warning sound.
class Bell {
public:
    virtual ~Bell() = default;
    // A tone of about this pitch and length where the desktop can vary them; returns at once.
    virtual void Beep(int frequencyHz, int durationMs) = 0;
};

} // namespace scribo::platform
