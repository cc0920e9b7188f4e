/*
 * Brings up a private Wayland session in a temporary folder and lets a test look at it and act on
 * it. The constructor points this process's environment at the folder, then starts sway, the
 * virtual input program, the session bus and fcitx5 in that order, waiting for one to answer
 * before the next needs it. Its order matters, because the programs find each other through
 * variables set along the way. Questions go through Run, which runs a command-line tool as the
 * test user and returns its text for the caller to parse. Pointer actions go through Input to the
 * virtual input process.
 */
#include "testing/ProgramOnPath.h"
#include "scribo/app/tests/WaylandDesktop.h"

#include "testing/WaitFor.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace scribo::testing {

namespace fs = std::filesystem;

namespace {

using scribo::testing::OnPath;

// A file that cannot be opened reads as empty text. The constructor polls for sway's display file
// this way before it exists.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Joins argv into one shell command in which the shell expands nothing. A quote inside an argument
// closes the quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'. The space
// after the last argument matters to Run, which appends 2>/dev/null: without it the 2 would become
// part of that argument.
std::string Quoted(const std::vector<std::string>& argv) {
    std::string command;
    for (const auto& a : argv) {
        command += "'";
        for (char c : a) command += c == '\'' ? std::string("'\\''") : std::string(1, c);
        command += "' ";
    }
    return command;
}

// The pieces the desktop is made of, each with what to install.
const struct {
    const char* program;
    const char* package;
} kPrograms[] = {
    {"sway", "sway"},          {"swaymsg", "sway"},       {"Xwayland", "xwayland"},
    {"grim", "grim"},          {"fcitx5", "fcitx5"},      {"dbus-daemon", "dbus-daemon"},
    {"dbus-send", "dbus"},     {"setpriv", "util-linux"}, {"xdotool", "xdotool"},
    {"xwininfo", "x11-utils"},
};

} // namespace

// Gives the first reason found, so the order counts: the user is known to exist before its ids are
// read for the access check further down. A build that lacks one of the optional parts returns its
// reason in the preprocessor branch, and the access check is not compiled at all.
std::string WaylandDesktop::Unavailable() {
    if (::getuid() != 0) return "needs root, to run the desktop as the test user (sway refuses to run as root)";
    if (!::getpwnam(kUser))
        return std::string("there is no user ") + kUser + " to run the desktop as (scripts/setup makes it)";
    for (const auto& [program, package] : kPrograms)
        if (!OnPath(program)) return std::string(program) + " is not installed (package " + package + ")";
#if !defined(SCRIBO_FCITX5_ADDON_DIRS)
    return "the fcitx5 module was not built (libfcitx5core-dev, fcitx5-modules-dev)";
#elif !defined(WAYLANDINPUT_PATH)
    return "waylandinput was not built (libwayland-dev, libxkbcommon-dev)";
#elif !defined(GTKFIXTURE_PATH)
    return "the GTK 3 fixture was not built (libgtk-3-dev)";
#else
    // A clone under a folder that shuts other users out (a home folder of mode 700) keeps the
    // programs from the test user.
    const passwd* user = ::getpwnam(kUser);
    // The check runs under the test user's ids and without root's groups, since root itself would
    // get past a closed folder. The program's name is appended directly, so SCRIBO_PROGRAM_FOLDER
    // has to end in a slash.
    const std::string reach = "/usr/bin/setpriv --reuid=" + std::to_string(user->pw_uid) +
                              " --regid=" + std::to_string(user->pw_gid) + " --clear-groups -- test -x '" +
                              SCRIBO_PROGRAM_FOLDER + "Scribo' -a -r '" + SCRIBO_INK_SAMPLES + "'";
    if (std::system(reach.c_str()) != 0)
        return std::string("the user ") + kUser + " cannot run " + SCRIBO_PROGRAM_FOLDER +
               "Scribo or read the samples: a folder above them shuts other users out";
    return {};
#endif
}

WaylandDesktop::WaylandDesktop() {
    const passwd* user = ::getpwnam(kUser);
    // Unavailable() is called here for its text, and it names the first obstacle it meets: without
    // root, that is the message about root and not the one about the user.
    if (!user) throw std::runtime_error(Unavailable());
    uid_ = user->pw_uid;
    gid_ = user->pw_gid;
    // mkdtemp writes the name it chose over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/scribo-wl-XXXXXX";
    if (!::mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    // The empty entry is the folder itself. mkdtemp made it for root alone, so until it changes
    // owner the test user could not reach anything below it.
    for (const char* sub : {"", "/run", "/config", "/xdg", "/cache", "/fcitx5"}) {
        fs::create_directories(folder_ + sub);
        [[maybe_unused]] const int owned = ::chown((folder_ + sub).c_str(), uid_, gid_);
        ::chmod((folder_ + sub).c_str(), 0700);
    }
    // Xwayland puts its socket there; made by a user, the folder would shut out every other one.
    if (!fs::exists("/tmp/.X11-unix")) {
        // The mode is set in a step of its own because the umask would cut it down at creation.
        // Its sticky bit lets every user add a socket but not remove another user's.
        fs::create_directories("/tmp/.X11-unix");
        ::chmod("/tmp/.X11-unix", 01777);
    }
    // sway's shell writes the X display name to a .new file and then renames it, so the polling
    // below finds either no file or a complete one, never a half-written name.
    const std::string displayFile = folder_ + "/display";
    std::ofstream(folder_ + "/sway.conf")
        << "xwayland enable\n"
           "output HEADLESS-1 resolution "
        << kWidth << "x" << kHeight
        << "\n"
           "default_border none\n"
           "default_floating_border none\n"
           "focus_follows_mouse no\n"
           "exec printenv DISPLAY > "
        << displayFile << ".new && mv " << displayFile << ".new " << displayFile << "\n";

    ::setenv("HOME", folder_.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", RuntimeFolder().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder_ + "/xdg").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (folder_ + "/cache").c_str(), 1);
    ::setenv("XDG_SESSION_TYPE", "wayland", 1);
    ::setenv("WLR_BACKENDS", "headless", 1);
    ::setenv("WLR_RENDERER", "pixman", 1);
    ::setenv("WLR_LIBINPUT_NO_DEVICES", "1", 1);
    ::setenv("NO_AT_BRIDGE", "1", 1); // no accessibility bus for the GTK field
    // Values left over from the session the test was started in would lead programs to that
    // session's display, bus or input method. WAYLAND_DISPLAY, DISPLAY, SWAYSOCK and the bus
    // address are set again below, once the new servers are up.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "GTK_IM_MODULE", "QT_IM_MODULE",
                             "XMODIFIERS", "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS", "SWAYSOCK"})
        ::unsetenv(name);

    sway_ = Start("sway", {"-c", folder_ + "/sway.conf"}, folder_ + "/sway.log");
    std::string waylandName;
    // sway picks the names of its sockets itself, so they are looked up in the runtime folder. All
    // three have to be there: the Wayland socket, the IPC socket and the X display.
    const bool up = WaitFor(
        [&] {
            for (const auto& entry : fs::directory_iterator(RuntimeFolder())) {
                const std::string name = entry.path().filename().string();
                // A lock file stands beside the socket: of wayland-1 and wayland-1.lock, only the
                // first is a display name.
                if (name.starts_with("wayland-") && !name.ends_with(".lock")) waylandName = name;
                if (name.starts_with("sway-ipc.")) swaySocket_ = entry.path().string();
            }
            xDisplay_ = ReadFile(displayFile);
            while (!xDisplay_.empty() && xDisplay_.back() == '\n') xDisplay_.pop_back();
            return !waylandName.empty() && !swaySocket_.empty() && !xDisplay_.empty();
        },
        {}, std::chrono::seconds(20), std::chrono::milliseconds(20));
    // A throw from here on skips the destructor's body, so the folder stays on disk with the log
    // the message names. Members that already hold a process are still destroyed.
    if (!up)
        throw std::runtime_error("sway did not come up; see " + folder_ + "/sway.log:\n" +
                                 ReadFile(folder_ + "/sway.log"));
    ::setenv("WAYLAND_DISPLAY", waylandName.c_str(), 1);
    ::setenv("DISPLAY", xDisplay_.c_str(), 1);
    ::setenv("SWAYSOCK", swaySocket_.c_str(), 1);

#ifdef WAYLANDINPUT_PATH
    // Started after WAYLAND_DISPLAY is set, so that it connects to this sway.
    input_ = std::make_unique<SimulatorProcess>(AsUser({WAYLANDINPUT_PATH}));
    if (!WaitFor([&] { return input_->Said("ready"); }, {}, std::chrono::seconds(10)))
        throw std::runtime_error("waylandinput made no pointer and keyboard in sway");
#endif

    // A session bus that starts no services on demand: asked for fcitx5 before ours has taken its
    // name, the bus would start another fcitx5 without Scribo's module. Only this user gets in.
    const std::string busSocket = RuntimeFolder() + "/bus";
    // The socket has a fixed path, so the address is known without reading it from the daemon's
    // output. The temporary stream closes at the end of the statement, which puts the whole file
    // on disk before the daemon starts.
    std::ofstream(folder_ + "/bus.conf") << "<busconfig><type>session</type><listen>unix:path=" << busSocket
                                         << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                                            "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                            "<allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                                            "</policy></busconfig>\n";
    // With --nofork the daemon stays the very process that bus_ holds, instead of leaving a child
    // behind and exiting.
    bus_ = Start("dbus-daemon", {"--config-file=" + folder_ + "/bus.conf", "--nofork"}, "/dev/null");
    if (!WaitFor([&] { return fs::exists(busSocket); }, {}, std::chrono::seconds(10)))
        throw std::runtime_error("the session bus did not come up");
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + busSocket).c_str(), 1);

#ifdef SCRIBO_FCITX5_ADDON_DIRS
    // fcitx5 with Scribo's module from this build, its wayland and waylandim addons taking the
    // compositor's input-method protocol.
    ::setenv("FCITX_ADDON_DIRS", SCRIBO_FCITX5_ADDON_DIRS, 1);
    ::setenv("FCITX_DATA_DIRS", SCRIBO_FCITX5_DATA_DIRS, 1);
    ::setenv("FCITX_CONFIG_HOME", (folder_ + "/fcitx5/config").c_str(), 1);
    ::setenv("FCITX_DATA_HOME", (folder_ + "/fcitx5/data").c_str(), 1);
    fcitx5_ = Start("fcitx5", {}, folder_ + "/fcitx5.log");
    const bool moduleAnswers = WaitFor(
        [&] {
            // Either phrase counts as an answer, as it does not matter yet whether a field has the
            // focus. While nobody owns the name, dbus-send complains on standard error, which Run
            // drops, and neither phrase is found.
            const std::string state = Run({"dbus-send", "--session", "--print-reply=literal", "--dest=org.fcitx.Fcitx5",
                                           "/org/scribo/TextInput", "org.scribo.TextInput1.State"});
            return state.find("done") != std::string::npos || state.find("no focused") != std::string::npos;
        },
        {}, std::chrono::seconds(20), std::chrono::milliseconds(100));
    if (!moduleAnswers)
        throw std::runtime_error("fcitx5 did not load Scribo's module; see " + folder_ + "/fcitx5.log:\n" +
                                 ReadFile(folder_ + "/fcitx5.log"));
#endif
}

// Clients go before the servers they are connected to, and all of them before the folder that
// holds their sockets and logs.
WaylandDesktop::~WaylandDesktop() {
    input_.reset(); // waylandinput ends when its input ends
    fcitx5_.reset();
    bus_.reset();
    sway_.reset();
    std::error_code ec;
    // Setting the variable to anything, even to nothing, keeps the folder. The error code keeps a
    // failed removal from throwing out of the destructor.
    if (!std::getenv("SCRIBO_KEEP_TEST_FOLDERS")) fs::remove_all(folder_, ec);
}

std::vector<std::string> WaylandDesktop::AsUser(const std::vector<std::string>& argv) const {
    // The -- ends setpriv's own options, so that arguments of the command that begin with a dash
    // are left to the command.
    std::vector<std::string> command{"/usr/bin/setpriv", "--reuid=" + std::to_string(uid_),
                                     "--regid=" + std::to_string(gid_), "--clear-groups", "--"};
    command.insert(command.end(), argv.begin(), argv.end());
    return command;
}

std::unique_ptr<Program> WaylandDesktop::Start(const std::string& path, const std::vector<std::string>& args,
                                               const std::string& logPath) const {
    std::vector<std::string> command = AsUser({path});
    command.insert(command.end(), args.begin(), args.end());
    // Program takes the executable apart from its arguments. The first element is copied before it
    // is erased; what remains is setpriv's options, then path, then args.
    const std::string setpriv = command.front();
    command.erase(command.begin());
    return std::make_unique<Program>(setpriv, command, logPath);
}

// Returns once the command has closed its output and ended. The exit status is not passed on, so
// empty text can mean a command that failed, one that could not be started or one that printed
// nothing.
std::string WaylandDesktop::Run(const std::vector<std::string>& argv) const {
    std::string output;
    if (FILE* pipe = ::popen((Quoted(AsUser(argv)) + "2>/dev/null").c_str(), "r")) {
        std::array<char, 4096> buffer{};
        for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
            output.append(buffer.data(), n);
        ::pclose(pipe);
    }
    return output;
}

std::string WaylandDesktop::SwayMessage(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{"swaymsg", "-s", swaySocket_};
    argv.insert(argv.end(), args.begin(), args.end());
    return Run(argv);
}

std::string WaylandDesktop::FocusedTitle() const {
    // The tree names every node; the one focused is the only "focused": true, and the first "name"
    // after it is its own (what lies between, its rectangles, names nothing).
    const std::string tree = SwayMessage({"-t", "get_tree", "-r"});
    std::string compact; // without the spaces sway may put around ':'
    for (std::size_t i = 0; i < tree.size(); ++i) {
        // A space is dropped only beside a colon, so both "focused": true and "focused" : true
        // turn into the text searched for below.
        if (tree[i] == ' ' && i > 0 && (tree[i - 1] == ':' || (i + 1 < tree.size() && tree[i + 1] == ':'))) continue;
        compact += tree[i];
    }
    const auto focused = compact.find("\"focused\":true");
    if (focused == std::string::npos) return {};
    const std::string key = "\"name\":\"";
    const auto name = compact.find(key, focused);
    if (name == std::string::npos) return {};
    std::string title;
    for (auto i = name + key.size(); i < compact.size() && compact[i] != '"'; ++i) {
        // Steps over the backslash and takes the next character as it is, so an escaped quote goes
        // into the title and does not end it.
        if (compact[i] == '\\' && i + 1 < compact.size()) ++i;
        title += compact[i];
    }
    return title;
}

// Stricter than the constructor's check on the same call: the "no focused" answer counts as false
// here, and so does a call that fails.
bool WaylandDesktop::InputMethodHasFocus() const {
    return Run({"dbus-send", "--session", "--print-reply=literal", "--dest=org.fcitx.Fcitx5", "/org/scribo/TextInput",
                "org.scribo.TextInput1.State"})
               .find("done") != std::string::npos;
}

std::vector<std::pair<unsigned long, XDesktop::Rect>> WaylandDesktop::XWindows(const std::string& className) const {
    std::vector<std::pair<unsigned long, XDesktop::Rect>> found;
    std::istringstream windows(Run({"xdotool", "search", "--onlyvisible", "--class", className}));
    // xdotool prints decimal window ids, and reading stops at the end or at the first thing that
    // is no number. Each window costs another process, for xwininfo.
    for (unsigned long window; windows >> window;) found.emplace_back(window, XWindowRect(window));
    return found;
}

unsigned long WaylandDesktop::FindXWindow(const std::string& name) const {
    // xdotool searches by regular expression; the anchors keep a longer title that merely contains
    // the name from matching. Of several matches the first one printed is taken, and with none
    // window keeps its 0.
    std::istringstream windows(Run({"xdotool", "search", "--name", "^" + name + "$"}));
    unsigned long window = 0;
    windows >> window;
    return window;
}

XDesktop::Rect WaylandDesktop::XWindowRect(unsigned long window) const {
    const std::string info = Run({"xwininfo", "-id", std::to_string(window)});
    // Finds the label and lets atoi skip the blanks after it, so "Width: 640" gives 640. A missing
    // label gives 0, which makes the rectangle of a window that is gone all zeros.
    auto field = [&](const std::string& name) {
        const auto at = info.find(name);
        return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + name.size());
    };
    return {field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"), field("Height:")};
}

// Waits for the reply, so that the next command follows one already dealt with. Does nothing when
// waylandinput was not built, as input_ is then null.
void WaylandDesktop::Input(const std::string& command) {
    if (!input_) return;
    input_->Send(command);
    WaitFor([&] { return input_->Said("ok") || input_->Said("error"); }, {}, std::chrono::seconds(5));
}

void WaylandDesktop::MoveTo(int x, int y) { Input("move " + std::to_string(x) + " " + std::to_string(y)); }
void WaylandDesktop::Press() { Input("press"); }
void WaylandDesktop::Release() { Input("release"); }

void WaylandDesktop::ClickAt(int x, int y) {
    MoveTo(x, y);
    // A hand rests a moment on a button before pressing it, and holds it down a moment: Xwayland
    // hands the pointer from one X11 window to another only once the compositor's enter arrived.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Press();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Release();
}

void WaylandDesktop::Screenshot(const std::string& path) const {
    // grim runs as the test user, who may have no right to write at path. It writes into the
    // desktop's own folder, and this process copies the picture from there.
    const std::string own = folder_ + "/screenshot.png";
    Run({"grim", own});
    std::error_code ec;
    fs::copy_file(own, path, fs::copy_options::overwrite_existing, ec);
}

} // namespace scribo::testing
