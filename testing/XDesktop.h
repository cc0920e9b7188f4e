#pragma once

#include "testing/WaitFor.h"
#include "testing/XvfbServer.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scribo::testing {

// A program started for a test and ended (TERM, then KILL) when the test is over. It runs in a
// process group of its own, so a terminal's signals reach the test alone.
class Program {
public:
    // Quiet: its standard output and error go nowhere.
    enum class Quiet { No, Yes };
    // Searched on the PATH; standard error goes to logPath when given (appended), else it is the
    // test's own.
    Program(const std::string& path, const std::vector<std::string>& args, const std::string& logPath = {},
            Quiet quiet = Quiet::No);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Whether it could be started at all (it is on the PATH and may be run).
    bool Started() const { return pid_ > 0; }
    bool Running();
    // Waits for the program to end on its own; its exit code, or nothing on time-out.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit);
    // Sends it a signal (SIGTERM, SIGKILL ...), as a user's kill would.
    void Signal(int signal);

private:
    int pid_ = -1;
    std::optional<int> exitCode_;
};

// openbox on the display of $DISPLAY, for as long as the object lives: it gives the focus to new
// windows and puts frames around them, as on a user's desktop. Its chatter goes nowhere.
class WindowManager {
public:
    WindowManager();
    // False when openbox is not installed.
    bool Started() const { return openbox_.Started(); }
    // Whether it has announced itself (_NET_SUPPORTING_WM_CHECK on the root window), waiting up to
    // limit. It announces itself before it has read its configuration, so a test that depends on
    // its placement rules still lets it settle.
    bool WaitUntilRunning(std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

private:
    Program openbox_;
};

// A user's X desktop for one test program or one test: a private X server (see XvfbServer: a free
// display number, kept from resetting between clients) that $DISPLAY names from now on, a window
// manager when asked for, and the X command-line tools (xdotool, xwininfo, xprop) to look at it
// and act on it as a user would.
class XDesktop {
public:
    struct Options {
        const char* screen = "1024x768x24";
        bool windowManager = false;
    };
    XDesktop() : XDesktop(Options{}) {}
    // Throws when the server does not come up; waits for the window manager (see
    // WindowManagerRuns), but a desktop without one still serves.
    explicit XDesktop(Options options);
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    const std::string& Display() const { return server_.Display(); }
    // openbox, for a desktop that was made without one (after the environment it should see is
    // set); waits until it runs.
    bool StartWindowManager();
    bool WindowManagerRuns() const { return windowManagerRuns_; }

    // Runs an X command-line tool on this display and returns what it printed.
    std::string RunTool(const std::vector<std::string>& argv) const;
    // The X window whose name is exactly name, or 0; WaitForWindow waits for it to exist.
    unsigned long FindWindow(const std::string& name) const;
    unsigned long WaitForWindow(const std::string& name,
                                std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
    // Where a window's client area lies on the screen (xwininfo: absolute, whatever frame a
    // window manager put around it).
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    Rect WindowRect(unsigned long window) const;
    // The window that holds the keyboard focus.
    unsigned long FocusWindow() const;
    void ClickAt(int x, int y) const;
    void Screenshot(const std::string& path) const;

private:
    XvfbServer server_;
    std::unique_ptr<WindowManager> windowManager_;
    bool windowManagerRuns_ = false;
};

} // namespace scribo::testing
