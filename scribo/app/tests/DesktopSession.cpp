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
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int Spawn(const std::string& path, const std::vector<std::string>& args, const std::string& logPath) {
    std::vector<std::string> storage{path};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : storage) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!logPath.empty()) {
            if (FILE* log = std::fopen(logPath.c_str(), "a")) ::dup2(fileno(log), 2);
        }
        ::setpgid(0, 0);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}
} // namespace

Program::Program(const std::string& path, const std::vector<std::string>& args, const std::string& logPath)
    : pid_(Spawn(path, args, logPath)) {}

Program::~Program() {
    if (pid_ <= 0 || exitCode_) return;
    ::kill(pid_, SIGTERM);
    if (!WaitForExit(std::chrono::seconds(3))) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

bool Program::Running() {
    if (exitCode_) return false;
    return !WaitForExit(std::chrono::milliseconds(0));
}

std::optional<int> Program::WaitForExit(std::chrono::milliseconds limit) {
    if (exitCode_) return exitCode_;
    const auto until = std::chrono::steady_clock::now() + limit;
    do {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return exitCode_;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < until);
    return std::nullopt;
}

bool Eventually(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

DesktopSession::DesktopSession(Options options) {
    char pattern[] = "/tmp/scribo-desktop-XXXXXX";
    if (!::mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    fs::create_directories(folder_ + "/run");
    ::chmod((folder_ + "/run").c_str(), 0700);
    fs::create_directories(ConfigFolder());
    x_ = std::make_unique<XvfbServer>("1280x800x24");
    setenv("DISPLAY", x_->Display().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (folder_ + "/run").c_str(), 1);
    setenv("SCRIBO_CONFIG_HOME", ConfigFolder().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder_ + "/xdg").c_str(), 1);
    setenv("SCRIBO_TABLET", ("virtual:" + SocketPath()).c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    unsetenv("SESSION_MANAGER");
    if (options.windowManager) {
        windowManager_ = std::make_unique<Program>("openbox", std::vector<std::string>{"--sm-disable"});
        Eventually([&] { return !RunTool({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).empty() &&
                                RunTool({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") != std::string::npos; });
    }
    if (options.tray) {
        tray_ = std::make_unique<Program>("trayer", std::vector<std::string>{"--edge", "bottom", "--height", "24"});
        Eventually([&] { return RunTool({"xprop", "-root"}).find("_NET_SYSTEM_TRAY") != std::string::npos ||
                                FindWindow("panel") != 0; }, std::chrono::seconds(3));
    }
}

DesktopSession::~DesktopSession() {
    scribos_.clear();
    simulator_.reset();
    fixture_.reset();
    tray_.reset();
    windowManager_.reset();
    x_.reset();
    std::error_code ec;
    if (!std::getenv("SCRIBO_KEEP_TEST_FOLDERS")) fs::remove_all(folder_, ec);
}

void DesktopSession::StartFixture(const std::vector<std::string>& extraArgs) {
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
    simulator_->Send(command);
    return WaitFor([&] { return simulator_->Said(answer); }, [] {}, std::chrono::seconds(20));
}

Program& DesktopSession::StartScribo(const std::vector<std::string>& args, const std::string& programFolder) {
    const std::string folder = programFolder.empty() ? std::string(SCRIBO_PROGRAM_FOLDER) : programFolder;
    setenv("SCRIBO_HOME", folder.c_str(), 1);
    scribos_.push_back(std::make_unique<Program>(folder + "Scribo", args, folder_ + "/scribo.log"));
    return *scribos_.back();
}

std::string DesktopSession::ScriboLog() const { return ReadFile(folder_ + "/scribo.log"); }

std::string DesktopSession::RunTool(const std::vector<std::string>& argv) const {
    std::string command;
    for (const auto& a : argv) {
        command += "'";
        for (char c : a) command += c == '\'' ? std::string("'\\''") : std::string(1, c);
        command += "' ";
    }
    command += "2>/dev/null";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) output.append(buffer.data(), n);
        ::pclose(pipe);
    }
    return output;
}

unsigned long DesktopSession::FindWindow(const std::string& name) const {
    const std::string out = RunTool({"xdotool", "search", "--name", "^" + name + "$"});
    return out.empty() ? 0 : std::stoul(out);
}

DesktopSession::Rect DesktopSession::WindowRect(unsigned long window) const {
    const std::string info = RunTool({"xwininfo", "-id", std::to_string(window)});
    auto field = [&](const std::string& name) {
        const auto at = info.find(name);
        return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + name.size());
    };
    return {field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"), field("Height:")};
}

unsigned long DesktopSession::FocusWindow() const {
    const std::string out = RunTool({"xdotool", "getwindowfocus"});
    return out.empty() ? 0 : std::stoul(out);
}

void DesktopSession::ClickAt(int x, int y) const {
    RunTool({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

void DesktopSession::Screenshot(const std::string& path) const { RunTool({"import", "-window", "root", path}); }

} // namespace scribo::testing
