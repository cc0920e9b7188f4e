#include "platform/x11/X11Bell.h"

// Last: the X11 headers define macros (None, Bool, Status) that clash with names in other headers.
#include <X11/Xlib.h>

namespace scribo::platform::x11 {

X11Bell::X11Bell() : display_(XOpenDisplay(nullptr)) {}

X11Bell::~X11Bell() {
    if (display_) XCloseDisplay(display_);
}

void X11Bell::Beep(int frequencyHz, int durationMs) {
    if (!display_) return;
    XKeyboardState before;
    XGetKeyboardControl(display_, &before);
    XKeyboardControl control{};
    control.bell_pitch = frequencyHz;
    control.bell_duration = durationMs;
    XChangeKeyboardControl(display_, KBBellPitch | KBBellDuration, &control);
    XBell(display_, 0);
    // The bell is the user's setting: put it back as it was.
    control.bell_pitch = static_cast<int>(before.bell_pitch);
    control.bell_duration = static_cast<int>(before.bell_duration);
    XChangeKeyboardControl(display_, KBBellPitch | KBBellDuration, &control);
    XFlush(display_);
}

} // namespace scribo::platform::x11
