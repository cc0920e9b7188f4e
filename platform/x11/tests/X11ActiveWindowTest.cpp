/*
 * Runs X11ActiveWindow against a private X server, while a second connection plays both the
 * applications and the window manager. The steps build on each other: focus alone, then a
 * manager's properties, then a dead manager, then no focus window. Each change is synced before
 * the observer is asked, since it looks through a connection of its own.
 */
#include "platform/x11/X11ActiveWindow.h"

#include "testing/XvfbServer.h"

#include <gtest/gtest.h>

#include <array>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace scribo::platform {

namespace {

// Xlib takes format 32 data as an array of long, even where long has 64 bits; a Window has that
// size, so its address can be passed directly.
void SetWindowProperty(Display* display, Window on, const char* name, Window value) {
    XChangeProperty(display, on, XInternAtom(display, name, False), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&value), 1);
}

} // namespace

// What a window manager publishes decides which window is active; without a (live) manager the
// input focus does. The window's place is in root coordinates, its process from _NET_WM_PID.
TEST(X11ActiveWindow, FollowsTheManagersActiveWindowElseTheFocus) {
    testing::XvfbServer server;
    Display* display = XOpenDisplay(server.Display().c_str());
    ASSERT_NE(display, nullptr);
    const Window root = DefaultRootWindow(display);
    const Window parent = XCreateSimpleWindow(display, root, 100, 50, 400, 300, 0, 0, 0);
    // A child of parent, so its place on the root is 100 + 10 = 110 and 50 + 20 = 70.
    const Window focused = XCreateSimpleWindow(display, parent, 10, 20, 200, 100, 0, 0, 0);
    const Window managed = XCreateSimpleWindow(display, root, 300, 200, 150, 120, 0, 0, 0);
    const Window managerCheck = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    long pid = 4242;
    XChangeProperty(display, managed, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    for (Window w : {parent, focused, managed}) XMapWindow(display, w);
    XSync(display, False);
    // The server refuses the focus to a window that is not viewable, so the mapping above comes
    // first.
    XSetInputFocus(display, focused, RevertToParent, CurrentTime);
    XSync(display, False);

    X11ActiveWindow active;
    ASSERT_TRUE(active.Open(server.Display()));

    auto info = active.Current();
    ASSERT_TRUE(info) << "no manager: the focus window";
    EXPECT_EQ((std::array{info->x, info->y, info->width, info->height, info->pid}), (std::array{110, 70, 200, 100, 0}));

    // The focus stays on the child window, so only these root properties can change the answer.
    SetWindowProperty(display, root, "_NET_ACTIVE_WINDOW", managed);
    SetWindowProperty(display, root, "_NET_SUPPORTING_WM_CHECK", managerCheck);
    XSync(display, False);
    info = active.Current();
    ASSERT_TRUE(info) << "a manager: its active window";
    EXPECT_EQ((std::array{info->x, info->y, info->width, info->height, info->pid}),
              (std::array{300, 200, 150, 120, 4242}));

    // The active window property still names an existing window here; only the check window is
    // gone.
    XDestroyWindow(display, managerCheck); // the manager has died and left its properties behind
    XSync(display, False);
    info = active.Current();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->x, 110) << "a stale manager check falls back to the focus";

    XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    EXPECT_FALSE(active.Current()) << "focus following the pointer names no window";
    XCloseDisplay(display);

    X11ActiveWindow noServer;
    EXPECT_FALSE(noServer.Open(":4999"));
    EXPECT_FALSE(noServer.Current());
}

} // namespace scribo::platform
