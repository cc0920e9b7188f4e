/*
 * Turns button flags, relative moves and beeps into requests on a connection of its own, and
 * flushes after each call, because Xlib would otherwise keep them in its output buffer.
 */
#include "platform/x11/XTestPointer.h"

#include "platform/Exception.h"

#include <array>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace scribo::platform::x11 {

namespace {

struct ButtonTransition {
    int flag;
    unsigned int button;
    bool press;
};

// In the order a combined event acts on them.
constexpr std::array<ButtonTransition, 6> kTransitions{{
    {kMouseLeftDown, Button1, true},
    {kMouseLeftUp, Button1, false},
    {kMouseRightDown, Button3, true},
    {kMouseRightUp, Button3, false},
    {kMouseMiddleDown, Button2, true},
    {kMouseMiddleUp, Button2, false},
}};

} // namespace

XTestPointer::XTestPointer(const std::string& displayName) {
    display_ = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (!display_) throw Exception("Cannot open the X display for the mouse");
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &eventBase, &errorBase, &major, &minor)) {
        // The destructor does not run when a constructor throws, so the connection is closed here.
        XCloseDisplay(display_);
        throw Exception("The X server cannot synthesise mouse input (no XTest)");
    }
}

XTestPointer::~XTestPointer() { XCloseDisplay(display_); }

void XTestPointer::SendButtons(int flags) {
    // Table order decides, not bit order: left down and left up in one call make a click. Flags
    // outside the table are ignored.
    for (const ButtonTransition& t : kTransitions) {
        if (flags & t.flag) XTestFakeButtonEvent(display_, t.button, t.press ? True : False, CurrentTime);
    }
    XFlush(display_);
}

void XTestPointer::MoveBy(int dx, int dy) {
    XTestFakeRelativeMotionEvent(display_, dx, dy, CurrentTime);
    XFlush(display_);
}

void XTestPointer::Beep() {
    // Volume 0 is relative: it rings at the keyboard's base volume, not silently.
    XBell(display_, 0);
    XFlush(display_);
}

} // namespace scribo::platform::x11
