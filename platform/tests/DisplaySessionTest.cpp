#include "platform/DisplaySession.h"

#include <gtest/gtest.h>

using namespace scribo::platform;

// Where the windows go, read from the environment a desktop starts us with. A wrong answer
// either aborts inside Qt (no X display to connect to) or puts windows on Wayland, where a click
// on a candidate takes the input context from the program written into.
TEST(DisplaySession, WindowsRunUnderXwaylandInWaylandSessionsAndNeverWithoutADisplay) {
    enum Outcome { Leave, Xcb, Refuse };
    const struct {
        const char* name;
        const char* display;
        const char* wayland;
        const char* qtPlatform;
        DisplaySession session;
        Outcome outcome;
    } cases[] = {
        {"X11 desktop", ":0", nullptr, "", DisplaySession::X11, Leave},
        {"X11 desktop, empty Wayland name", ":0", "", "", DisplaySession::X11, Leave},
        {"Wayland with Xwayland", ":0", "wayland-1", "", DisplaySession::Xwayland, Xcb},
        {"Wayland with Xwayland, user asked for wayland", ":0", "wayland-1", "wayland", DisplaySession::Xwayland, Xcb},
        {"Wayland with Xwayland, xcb already", ":0", "wayland-1", "xcb", DisplaySession::Xwayland, Leave},
        {"Wayland without Xwayland", nullptr, "wayland-1", "", DisplaySession::WaylandOnly, Refuse},
        {"Wayland, empty DISPLAY", "", "wayland-1", "", DisplaySession::WaylandOnly, Refuse},
        {"Wayland without Xwayland, xcb asked", nullptr, "wayland-1", "xcb", DisplaySession::WaylandOnly, Refuse},
        {"Wayland without Xwayland, native asked", nullptr, "wayland-1", "wayland", DisplaySession::WaylandOnly, Leave},
        {"no display at all", nullptr, nullptr, "", DisplaySession::None, Refuse},
        {"no display, offscreen asked", nullptr, nullptr, "offscreen", DisplaySession::None, Leave},
    };
    for (const auto& c : cases) {
        const DisplaySession session = ReadDisplaySession(c.display, c.wayland);
        EXPECT_EQ(session, c.session) << c.name;
        const WindowSystemChoice choice = ChooseWindowSystem(session, c.qtPlatform, "Scribo");
        EXPECT_EQ(choice.qtPlatform, c.outcome == Xcb ? "xcb" : "") << c.name;
        EXPECT_EQ(choice.refusal.empty(), c.outcome != Refuse) << c.name;
    }
}

// Under Xwayland X11 reaches only programs under Xwayland: whatever must cover, click or read
// the user's native windows is off, while keys, clipboard and bell still have an X display.
TEST(DisplaySession, XwaylandKeepsTheXDisplayButNothingThatReachesNativeWindows) {
    const DesktopReach reach = ReachOf(DisplaySession::Xwayland);
    EXPECT_TRUE(reach.xDisplay);
    EXPECT_FALSE(reach.inkOverOtherWindows || reach.pointerEmulation || reach.activeWindow);
    EXPECT_FALSE(ReachOf(DisplaySession::WaylandOnly).xDisplay);
    const DesktopReach x11 = ReachOf(DisplaySession::X11);
    EXPECT_TRUE(x11.xDisplay && x11.inkOverOtherWindows && x11.pointerEmulation && x11.activeWindow);
}
