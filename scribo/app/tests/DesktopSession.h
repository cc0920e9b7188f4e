#pragma once

#include "ink/render/tests/XvfbServer.h"
#include "testing/SimulatorProcess.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scribo::testing {

// A program started for a test and ended (TERM, then KILL) when the test is over.
class Program {
public:
    // Standard error goes to logPath when given.
    Program(const std::string& path, const std::vector<std::string>& args, const std::string& logPath = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Running();
    // Waits for the program to end on its own; its exit code, or nothing on time-out.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit);

private:
    int pid_ = -1;
    std::optional<int> exitCode_;
};

// A user's desktop for end-to-end tests: a private X server, optionally a window manager and a
// system tray, runtime and configuration folders of its own, the tablet simulator and the text
// fixture. Every program started from here sees this desktop through its environment.
class DesktopSession {
public:
    struct Options {
        bool windowManager = false;
        bool tray = false;
    };
    explicit DesktopSession(Options options);
    ~DesktopSession();

    const std::string& Folder() const { return folder_; }
    std::string ConfigFolder() const { return folder_ + "/config/"; }
    std::string RuntimeFolder() const { return folder_ + "/run/scribo/"; }
    std::string SocketPath() const { return folder_ + "/run/tablet.sock"; }

    // The fixture window with a focused text field; returns once it holds the focus.
    void StartFixture(const std::vector<std::string>& extraArgs = {});
    // The fixture's text now (UTF-8).
    std::string FixtureText() const;
    bool WaitForFixtureText(const std::string& expected, std::chrono::milliseconds limit = std::chrono::seconds(10));

    // tabletsim with the given options, serving this session's socket.
    SimulatorProcess& StartSimulator(std::vector<std::string> args);
    SimulatorProcess& Simulator() { return *simulator_; }
    // Sends a command and waits for the simulator to say the line that ends it.
    bool Command(const std::string& command, const std::string& answer);

    // Scribo from the program folder (or another program folder, for test doubles).
    Program& StartScribo(const std::vector<std::string>& args = {}, const std::string& programFolder = {});
    // Scribo's log so far (its standard error).
    std::string ScriboLog() const;

    // Runs an X command-line tool on this display and returns what it printed.
    std::string RunTool(const std::vector<std::string>& argv) const;
    // The X window whose name is exactly name, or 0.
    unsigned long FindWindow(const std::string& name) const;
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
    std::string folder_;
    std::unique_ptr<XvfbServer> x_;
    std::unique_ptr<Program> windowManager_, tray_, fixture_;
    std::unique_ptr<SimulatorProcess> simulator_;
    std::vector<std::unique_ptr<Program>> scribos_;
};

// Polls done every 20 ms until it holds or the limit passes.
bool Eventually(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10));

} // namespace scribo::testing
