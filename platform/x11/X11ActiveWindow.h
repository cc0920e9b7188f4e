#pragma once

#include "platform/x11/XcbWindows.h"

#include <memory>
#include <optional>
#include <string>

namespace scribo::platform {

// The window the window manager reports as active (_NET_ACTIVE_WINDOW; without a manager, the one
// with the input focus), with the process that owns it (_NET_WM_PID), so that a helper window can
// follow the application the user works in. Has a connection of its own, so it needs no toolkit.
class X11ActiveWindow {
public:
    struct Info {
        int x = 0, y = 0, width = 0, height = 0; // in root-window coordinates
        int pid = 0;                             // 0 when the window does not tell
    };

    X11ActiveWindow() = default;
    ~X11ActiveWindow();
    X11ActiveWindow(const X11ActiveWindow&) = delete;
    X11ActiveWindow& operator=(const X11ActiveWindow&) = delete;

    // Connects to display (empty: $DISPLAY). False when it cannot be opened.
    bool Open(const std::string& display = {});
    // Nothing when no window is active or the window manager does not say.
    std::optional<Info> Current();

private:
    xcb_connection_t* connection_ = nullptr;
    std::unique_ptr<x11::XcbWindows> windows_;
};

} // namespace scribo::platform
