/*
 * Sends key presses through XTest on one connection and expects the observer, started on the same
 * server, to report them as virtual key codes. The callback and the waiting test share the key
 * list under a mutex.
 */
#include "platform/x11/X11KeyObserver.h"

#include "testing/WaitFor.h"
#include "testing/XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace scribo::platform {

TEST(X11KeyObserver, ReportsKeysPressedInAnyWindowAsVirtualKeys) {
    testing::XvfbServer server;
    std::mutex mutex;
    std::vector<int> keys;
    X11KeyObserver observer;
    std::string error;
    ASSERT_TRUE(observer.Start(
        server.Display(),
        [&](int key) {
            std::lock_guard lock(mutex);
            keys.push_back(key);
        },
        &error))
        << error;

    Display* display = XOpenDisplay(server.Display().c_str());
    ASSERT_NE(display, nullptr);
    for (KeySym sym : {XK_x, XK_i, XK_semicolon, XK_BackSpace, XK_F5}) {
        // XTest takes keycodes, so each keysym is looked up in the server's keymap.
        const KeyCode code = XKeysymToKeycode(display, sym);
        XTestFakeKeyEvent(display, code, True, 0);
        XTestFakeKeyEvent(display, code, False, 0);
    }
    XSync(display, False);
    XCloseDisplay(display);

    // Letters come as capitals though typed without Shift; the semicolon is 186, BackSpace 8.
    const std::vector<int> expected = {'X', 'I', 186, 8}; // F5 is not reported
    testing::WaitFor(
        [&] {
            std::lock_guard lock(mutex);
            return keys.size() >= expected.size();
        },
        {}, std::chrono::seconds(5), std::chrono::milliseconds(10));
    // Stopped before the comparison, which reads the list without the lock.
    observer.Stop();
    EXPECT_EQ(keys, expected);
}

} // namespace scribo::platform
