#pragma once

#include <optional>
#include <string>

namespace scribo::platform {

// The window the window manager reports as active (_NET_ACTIVE_WINDOW), with the process that
// owns it (_NET_WM_PID), so that a helper window can follow the application the user works in.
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
    void* display_ = nullptr;
};

} // namespace scribo::platform
