#pragma once

#include "testing/SimulatorProcess.h"
#include "testing/XDesktop.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace scribo::testing {

// A user's Wayland desktop for end-to-end tests: sway drawing into memory (no screen, no input
// devices), Xwayland beside it, a session bus and fcitx5 as the input method, with a virtual
// pointer and keyboard (waylandinput). sway refuses to run as root, so everything here runs as an
// unprivileged user made for the tests; the test itself stays root to watch and to clean up.
// Every program started from here sees this desktop through its environment.
class WaylandDesktop {
public:
    static constexpr const char* kUser = "scribo-wl";
    static constexpr int kWidth = 1280, kHeight = 800;

    // Why no such desktop can be made on this machine (not root, no test user, a program missing);
    // empty when it can.
    static std::string Unavailable();

    // Throws std::runtime_error saying which part did not come up.
    WaylandDesktop();
    ~WaylandDesktop();
    WaylandDesktop(const WaylandDesktop&) = delete;
    WaylandDesktop& operator=(const WaylandDesktop&) = delete;

    const std::string& Folder() const { return folder_; }
    std::string RuntimeFolder() const { return folder_ + "/run"; }
    const std::string& XDisplay() const { return xDisplay_; }

    // A program run as the desktop's user; standard error to logPath when given.
    std::unique_ptr<Program> Start(const std::string& path, const std::vector<std::string>& args,
                                   const std::string& logPath = {}) const;
    // argv as the desktop's user would run it (for a process started some other way).
    std::vector<std::string> AsUser(const std::vector<std::string>& argv) const;
    // Runs a command as the desktop's user to its end; what it printed.
    std::string Run(const std::vector<std::string>& argv) const;

    // The title of the window that holds the keyboard focus, as sway says.
    std::string FocusedTitle() const;
    // Whether fcitx5 has a focused input context, as Scribo's module answers.
    bool InputMethodHasFocus() const;

    // The visible X11 windows (under Xwayland) of a class, with where they are.
    std::vector<std::pair<unsigned long, XDesktop::Rect>> XWindows(const std::string& className) const;
    // The X11 window named exactly name (under Xwayland), 0 when there is none.
    unsigned long FindXWindow(const std::string& name) const;
    XDesktop::Rect XWindowRect(unsigned long window) const;

    // The virtual pointer, as the user's hand on a mouse: through sway, which decides who gets the
    // click and the focus.
    void MoveTo(int x, int y);
    void Press();
    void Release();
    void ClickAt(int x, int y);

    // A picture of the whole output (grim).
    void Screenshot(const std::string& path) const;

private:
    void Input(const std::string& command);
    std::string SwayMessage(const std::vector<std::string>& args) const;

    std::string folder_, xDisplay_, swaySocket_;
    unsigned uid_ = 0, gid_ = 0;
    std::unique_ptr<Program> sway_, bus_, fcitx5_;
    std::unique_ptr<SimulatorProcess> input_;
};

} // namespace scribo::testing
