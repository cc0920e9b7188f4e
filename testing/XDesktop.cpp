/*
 * Starts and ends child processes for tests, and drives an X display through command-line tools
 * whose printed output is parsed. A process id and a stored exit code carry the state of a child:
 * the id is signalled only while no exit code is stored, because a successful waitpid frees the id
 * for reuse. The desktop brings its server up first, then exports DISPLAY, then starts the window
 * manager, which takes the display from the environment it inherits.
 */
#include "testing/XDesktop.h"

#include <array>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// Last: the X11 headers define macros (None, Bool, Status) that clash with names in other headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace scribo::testing {

namespace {
// Spawned rather than forked, so that a program that cannot be started is known at once.
int Spawn(const std::string& path, const std::vector<std::string>& args, const std::string& logPath, bool quiet) {
    std::vector<std::string> storage{path};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers refer to the strings in storage, so storage must be complete before this loop:
    // a later insertion could move the strings and leave argv dangling.
    for (auto& a : storage) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // Quiet wins over a log path. O_APPEND keeps what earlier programs wrote to the same log.
    if (quiet || !logPath.empty())
        posix_spawn_file_actions_addopen(&actions, 2, quiet ? "/dev/null" : logPath.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child the leader of a new group whose id is its own process id.
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    // posix_spawnp returns an error number and leaves pid unspecified on failure, so it is set
    // back to -1, which the class reads as not started.
    if (posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ) != 0) pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Whether a window manager has put its check window on the root window of $DISPLAY.
bool WindowManagerAnnounced() {
    ::Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // A missing property also gives Success, with a count of 0, so the count decides whether a
    // window manager is there.
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data) == Success &&
                       count == 1;
    if (data) XFree(data);
    XCloseDisplay(display);
    return found;
}
} // namespace

Program::Program(const std::string& path, const std::vector<std::string>& args, const std::string& logPath, Quiet quiet)
    : pid_(Spawn(path, args, logPath, quiet == Quiet::Yes)) {}

Program::~Program() {
    if (pid_ <= 0 || exitCode_) return;
    ::kill(pid_, SIGTERM);
    // Tests whether there is an exit code, not its value, so a program that ended with 0 is not
    // killed.
    if (!WaitForExit(std::chrono::seconds(3))) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

void Program::Signal(int signal) {
    if (pid_ > 0 && !exitCode_) ::kill(pid_, signal);
}

// A zero limit still makes one waitpid call. When the program has ended, that call reaps it and
// stores the exit code for later calls.
bool Program::Running() {
    if (pid_ <= 0 || exitCode_) return false;
    return !WaitForExit(std::chrono::milliseconds(0));
}

std::optional<int> Program::WaitForExit(std::chrono::milliseconds limit) {
    if (exitCode_) return exitCode_;
    // 127 is what a shell reports for a command it cannot find, so a failed start looks the same
    // to the caller.
    if (pid_ <= 0) return 127;
    const auto until = std::chrono::steady_clock::now() + limit;
    do {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            // Death by a signal follows the shell's convention: SIGTERM is 15, so it gives 143.
            // Storing the result matters because a second waitpid on a reaped child would fail.
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return exitCode_;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < until);
    return std::nullopt;
}

// Without a session manager of its own: a test's desktop has none, and openbox would wait for one.
WindowManager::WindowManager() : openbox_("openbox", {"--sm-disable"}, {}, Program::Quiet::Yes) {}

bool WindowManager::WaitUntilRunning(std::chrono::milliseconds limit) const {
    return WaitFor(WindowManagerAnnounced, {}, limit, std::chrono::milliseconds(20));
}

XDesktop::XDesktop(Options options) : server_(options.screen) {
    setenv("DISPLAY", server_.Display().c_str(), 1);
    if (options.windowManager) StartWindowManager();
}

bool XDesktop::StartWindowManager() {
    windowManager_ = std::make_unique<WindowManager>();
    windowManagerRuns_ = windowManager_->WaitUntilRunning();
    return windowManagerRuns_;
}

// The window manager is a client of the server, so it is ended while the server still runs.
XDesktop::~XDesktop() { windowManager_.reset(); }

std::string XDesktop::RunTool(const std::vector<std::string>& argv) const {
    std::string command = "DISPLAY='" + Display() + "' ";
    for (const auto& a : argv) {
        command += "'";
        // Nothing is special to the shell inside single quotes except the quote itself, which is
        // written as close, escaped quote, reopen: it's becomes 'it'\''s'.
        for (char c : a) command += c == '\'' ? std::string("'\\''") : std::string(1, c);
        command += "' ";
    }
    command += "2>/dev/null";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
            output.append(buffer.data(), n);
        ::pclose(pipe);
    }
    return output;
}

unsigned long XDesktop::FindWindow(const std::string& name) const {
    const std::string out = RunTool({"xdotool", "search", "--name", "^" + name + "$"});
    // xdotool prints one id per line and stoul stops at the first line end, so the first match is
    // returned when several windows share the name.
    return out.empty() ? 0 : std::stoul(out);
}

unsigned long XDesktop::WaitForWindow(const std::string& name, std::chrono::milliseconds limit) const {
    unsigned long window = 0;
    WaitFor([&] { return (window = FindWindow(name)) != 0; }, {}, limit, std::chrono::milliseconds(20));
    return window;
}

XDesktop::Rect XDesktop::WindowRect(unsigned long window) const {
    const std::string info = RunTool({"xwininfo", "-id", std::to_string(window)});
    // Reads the number behind a label; atoi skips the spaces between. A label that is not found
    // gives 0, so a window that xwininfo cannot describe yields an all-zero rectangle.
    auto field = [&](const std::string& name) {
        const auto at = info.find(name);
        return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + name.size());
    };
    return {field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"), field("Height:")};
}

unsigned long XDesktop::FocusWindow() const {
    const std::string out = RunTool({"xdotool", "getwindowfocus"});
    return out.empty() ? 0 : std::stoul(out);
}

void XDesktop::ClickAt(int x, int y) const {
    RunTool({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

void XDesktop::Screenshot(const std::string& path) const { RunTool({"import", "-window", "root", path}); }

} // namespace scribo::testing
