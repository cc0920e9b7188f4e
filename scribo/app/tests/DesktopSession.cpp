/*
 * Builds a throwaway desktop for end-to-end tests and starts the programs that run on it. The
 * constructor makes a temporary folder and points environment variables at it, so programs started
 * later inherit those paths. The fixture's text and Scribo's log are files in that folder, which
 * the tests poll, while the simulator is driven by commands and its spoken answers. The destructor
 * drops the programs before it deletes the folder.
 */
#include "scribo/app/tests/DesktopSession.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace scribo::testing {

namespace fs = std::filesystem;

namespace {
std::string ReadFile(const std::string& path) {
    // A file that does not exist yet reads as an empty string, so callers can poll before a
    // program has written it.
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

DesktopSession::DesktopSession(Options options) : XDesktop(XDesktop::Options{"1280x800x24", false}) {
    // mkdtemp replaces the X's in place, so this must be a writable array.
    char pattern[] = "/tmp/scribo-desktop-XXXXXX";
    if (!::mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    fs::create_directories(folder_ + "/run");
    ::chmod((folder_ + "/run").c_str(), 0700);
    fs::create_directories(ConfigFolder());
    setenv("XDG_RUNTIME_DIR", (folder_ + "/run").c_str(), 1);
    setenv("SCRIBO_CONFIG_HOME", ConfigFolder().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder_ + "/xdg").c_str(), 1);
    // The same SocketPath() goes to the simulator as --socket, which is how the two meet.
    setenv("SCRIBO_TABLET", ("virtual:" + SocketPath()).c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    unsetenv("SESSION_MANAGER");
    // After the environment above: openbox reads its configuration from XDG_CONFIG_HOME.
    if (options.windowManager) StartWindowManager();
    if (options.tray) {
        tray_ = std::make_unique<Program>("trayer", std::vector<std::string>{"--edge", "bottom", "--height", "24"});
        // The result is not checked: after three seconds without a tray the session goes on.
        Eventually(
            [&] {
                return RunTool({"xprop", "-root"}).find("_NET_SYSTEM_TRAY") != std::string::npos ||
                       FindWindow("panel") != 0;
            },
            std::chrono::seconds(3));
    }
}

DesktopSession::~DesktopSession() {
    // Reset by hand because members would otherwise outlive this body, and so the folder's
    // removal.
    scribos_.clear();
    simulator_.reset();
    fixture_.reset();
    tray_.reset();
    // With an error code remove_all reports a failed deletion here instead of throwing out of the
    // destructor.
    std::error_code ec;
    if (!std::getenv("SCRIBO_KEEP_TEST_FOLDERS")) fs::remove_all(folder_, ec);
}

void DesktopSession::StartFixture(const std::vector<std::string>& extraArgs) {
    // The file's appearance is taken below as the sign that the fixture has the focus.
    std::vector<std::string> args{folder_ + "/fixture.txt"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    fixture_ = std::make_unique<Program>(TEXTFIXTURE_PATH, args);
    if (!Eventually([&] { return fs::exists(folder_ + "/fixture.txt"); }))
        throw std::runtime_error("the text fixture did not get the focus");
}

std::string DesktopSession::FixtureText() const { return ReadFile(folder_ + "/fixture.txt"); }

bool DesktopSession::WaitForFixtureText(const std::string& expected, std::chrono::milliseconds limit) {
    return Eventually([&] { return FixtureText() == expected; }, limit);
}

SimulatorProcess& DesktopSession::StartSimulator(std::vector<std::string> args) {
    args.insert(args.begin(), {TABLETSIM_PATH, "--socket", SocketPath(), "--ink", SCRIBO_INK_SAMPLES});
    simulator_ = std::make_unique<SimulatorProcess>(args);
    if (!WaitFor([&] { return simulator_->Said("listening"); }, [] {}))
        throw std::runtime_error("the tablet simulator did not start");
    return *simulator_;
}

bool DesktopSession::Command(const std::string& command, const std::string& answer) {
    // Needs an earlier StartSimulator, since simulator_ is null until then.
    simulator_->Send(command);
    return WaitFor([&] { return simulator_->Said(answer); }, [] {}, std::chrono::seconds(20));
}

Program& DesktopSession::StartScribo(const std::vector<std::string>& args, const std::string& programFolder) {
    // The folder must end in a slash: "/tmp/p/" gives "/tmp/p/Scribo".
    const std::string folder = programFolder.empty() ? std::string(SCRIBO_PROGRAM_FOLDER) : programFolder;
    setenv("SCRIBO_HOME", folder.c_str(), 1);
    // Earlier instances stay in the list, so a test can run two at once; all share one log, and
    // returned references survive the vector's growth.
    scribos_.push_back(std::make_unique<Program>(folder + "Scribo", args, folder_ + "/scribo.log"));
    return *scribos_.back();
}

std::string DesktopSession::ScriboLog() const { return ReadFile(folder_ + "/scribo.log"); }

} // namespace scribo::testing
