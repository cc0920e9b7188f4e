#pragma once

#include "testing/XDesktop.h"
#include "testing/SimulatorProcess.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scribo::testing {

// tabletsim's options for the simulated 6370 that keeps its own writing area, so Scribo needs no
// positioning first.
inline const std::vector<std::string> kSelfCalibratedTablet{
    "--model", "8f2_6370", "--stored-area", "200,300,1224,1324", "--area", "200,300,1224,1324", "--layout", "blank",
    "--rate",  "200",      "--plug"};

// Centre of candidate button n (1..5) of the main candidate window, from the window's corner.
constexpr int kCandidateButtonX = 20;
constexpr int CandidateButtonY(int n) { return 27 + 25 * (n - 1) + 12; }

// A user's desktop for end-to-end tests: the private X desktop, optionally with a window manager,
// and a system tray, runtime and configuration folders of its own, the tablet simulator and the
// text fixture. Every program started from here sees this desktop through its environment.
class DesktopSession : public XDesktop {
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

private:
    std::string folder_;
    std::unique_ptr<Program> tray_, fixture_;
    std::unique_ptr<SimulatorProcess> simulator_;
    std::vector<std::unique_ptr<Program>> scribos_;
};

// WaitFor with nothing to step: polls done every 20 ms (it often asks the X tools) until it holds
// or the limit passes.
inline bool Eventually(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    return WaitFor(done, {}, limit, std::chrono::milliseconds(20));
}

} // namespace scribo::testing
