#pragma once

#include "platform/Bell.h"

struct _XDisplay;

namespace scribo::platform::x11 {

// The X server's keyboard bell, with pitch and length set for this one ring.
class X11Bell : public Bell {
public:
    X11Bell();
    ~X11Bell() override;
    void Beep(int frequencyHz, int durationMs) override;

private:
    _XDisplay* display_;
};

} // namespace scribo::platform::x11
