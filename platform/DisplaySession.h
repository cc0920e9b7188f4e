#pragma once

#include <string>
#include <string_view>

namespace scribo::platform {

// The kind of graphical session a program starts in, as its environment tells it: an X11
// desktop, a Wayland desktop with Xwayland beside it, a Wayland desktop without, or none at all.
enum class DisplaySession { X11, Xwayland, WaylandOnly, None };

// From the values of DISPLAY and WAYLAND_DISPLAY; null or empty counts as unset.
DisplaySession ReadDisplaySession(const char* display, const char* waylandDisplay);
// The same, from this process's environment.
DisplaySession CurrentDisplaySession();

// What a session lets Scribo reach beyond its own windows. Under Xwayland, X11 reaches only the
// programs that run under Xwayland too: native Wayland windows are neither seen nor covered nor
// clicked by X11 clients.
struct DesktopReach {
    bool xDisplay = false;            // any X11 call can be made (keys, clipboard, bell)
    bool inkOverOtherWindows = false; // the full-screen ink stands above whatever program is below
    bool pointerEmulation = false;    // XTest moves and clicks the pointer the user sees
    bool activeWindow = false;        // the program written into can be read and reactivated
};
DesktopReach ReachOf(DisplaySession session);

// Which Qt platform our windows run on. Windows that must never take the keyboard focus from
// the program the user writes into (the writing pad, the candidate windows) can only promise that
// as X11 windows: Wayland has no window that refuses the focus when clicked. In a Wayland session
// they therefore run under Xwayland, whatever QT_QPA_PLATFORM says.
struct WindowSystemChoice {
    std::string qtPlatform; // the value QT_QPA_PLATFORM must take; empty: leave it as it is
    std::string refusal;    // not empty: the program cannot show its windows, and this says why (UTF-8)
};
// qtPlatformSet is QT_QPA_PLATFORM as the user set it (empty when unset). A platform named by
// the user is kept where no X display exists (an offscreen run, or a native Wayland run the user
// asked for knowing the focus is lost). program names the program in the refusal.
WindowSystemChoice ChooseWindowSystem(DisplaySession session, std::string_view qtPlatformSet, std::string_view program);

// Applies the choice for this process before its application object is made: sets
// QT_QPA_PLATFORM and logs why, or logs the refusal and returns false.
bool PrepareWindowSystem(std::string_view program, std::string_view logCategory);

} // namespace scribo::platform
