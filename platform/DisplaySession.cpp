/*
 * Works out from environment variables alone which graphical session the process is in, what X11
 * can reach there and which Qt platform to run on. PrepareWindowSystem chains the steps: it reads
 * the session, gets a decision from ChooseWindowSystem, which changes nothing itself, and then
 * carries it out through the environment and the log. It must run before the Qt application object
 * is constructed, because Qt reads QT_QPA_PLATFORM at that point.
 */
#include "platform/DisplaySession.h"

#include "platform/Log.h"

#include <cstdlib>
#include <utility>

namespace scribo::platform {

namespace {

bool Set(const char* value) { return value && *value; }

// At most one of the two strings is filled; a choice with both empty means go on with the
// environment untouched.
WindowSystemChoice Use(std::string qtPlatform) { return {std::move(qtPlatform), {}}; }
WindowSystemChoice Refuse(std::string why) { return {{}, std::move(why)}; }

} // namespace

DisplaySession ReadDisplaySession(const char* display, const char* waylandDisplay) {
    // WAYLAND_DISPLAY is tested first: with both variables set, starting from DISPLAY would take
    // an Xwayland session for plain X11.
    if (Set(waylandDisplay)) return Set(display) ? DisplaySession::Xwayland : DisplaySession::WaylandOnly;
    return Set(display) ? DisplaySession::X11 : DisplaySession::None;
}

DisplaySession CurrentDisplaySession() {
    return ReadDisplaySession(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
}

DesktopReach ReachOf(DisplaySession session) {
    switch (session) {
    case DisplaySession::X11:
        return {.xDisplay = true, .inkOverOtherWindows = true, .pointerEmulation = true, .activeWindow = true};
    // Fields not named here keep their default of false.
    case DisplaySession::Xwayland: return {.xDisplay = true};
    case DisplaySession::WaylandOnly:
    case DisplaySession::None: break;
    }
    return {};
}

WindowSystemChoice ChooseWindowSystem(DisplaySession session, std::string_view qtPlatformSet,
                                      std::string_view program) {
    switch (session) {
    case DisplaySession::X11: return {};
    case DisplaySession::Xwayland:
        // Only the exact value "xcb" passes; anything else, "wayland" or unset, is replaced.
        if (qtPlatformSet == "xcb") return {};
        return Use("xcb");
    case DisplaySession::WaylandOnly:
    case DisplaySession::None: break;
    }
    // Qt would stop the program with an abort trying to reach an X display that is not there.
    if (!qtPlatformSet.empty() && !qtPlatformSet.starts_with("xcb")) return {};
    // Reached only when the platform is unset or starts with "xcb"; "offscreen", for instance, has
    // already returned above.
    if (session == DisplaySession::WaylandOnly)
        return Refuse("this Wayland session has no Xwayland (DISPLAY is not set). " + std::string(program) +
                      "'s windows need it: as Wayland windows they would take the keyboard focus from the "
                      "program you write into. Turn Xwayland on in your desktop (sway: \"xwayland enable\") and "
                      "start " +
                      std::string(program) + " again.");
    return Refuse("no display to show " + std::string(program) +
                  "'s windows on: neither DISPLAY nor WAYLAND_DISPLAY is set.");
}

bool PrepareWindowSystem(std::string_view program, std::string_view logCategory) {
    const char* set = std::getenv("QT_QPA_PLATFORM");
    const WindowSystemChoice choice = ChooseWindowSystem(CurrentDisplaySession(), set ? set : "", program);
    if (!choice.refusal.empty()) {
        LogError(logCategory, choice.refusal);
        return false;
    }
    if (!choice.qtPlatform.empty()) {
        ::setenv("QT_QPA_PLATFORM", choice.qtPlatform.c_str(), 1);
        LogInfo(logCategory, "Wayland session: the windows run under Xwayland, where they never take the keyboard "
                             "focus from the program written into");
    }
    return true;
}

} // namespace scribo::platform
