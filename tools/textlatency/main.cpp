// textlatency [--count N] [--linger SECONDS] [TEXT ...]
//
// On the X display in $DISPLAY: starts the text fixture from the program folder, then sends each
// TEXT (default: 1, 4, 20 and 40 different characters) N times (default 10) by each route and
// prints how long it took from SendText until the fixture held the text: median, fastest and
// slowest, in milliseconds; for the direct route also how many keymap changes it made and how
// many keymap fetches that made the other programs on the display do (bystanders: neither the
// fixture nor this tool), per text. The voice client is left out. A kill (TERM, INT, HUP) ends
// the measurement early and still gives the lent keys back.
// IM is measured too when fcitx5 runs with Scribo's module and the fixture takes its input through
// it (start this with QT_IM_MODULE=fcitx, which the fixture inherits).
// --linger keeps the fixture open that long at the end, to look at what arrived.

#include "output/TIMESend.h"
#include "platform/Gbk.h"
#include "platform/ProgramFolder.h"
#include "platform/dbus/DBusInputMethodText.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/qtapp/TerminationSignals.h"
#include "platform/x11/X11ClipboardText.h"
#include "platform/x11/X11KeySynthesizer.h"
#include "platform/x11/X11KeymapWitness.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using namespace scribo;
using Clock = std::chrono::steady_clock;

bool interrupted = false;

class Nobody : public platform::MessagePoster, public platform::Bell {
public:
    bool WindowExists(const std::string&) override { return true; }
    bool Post(const std::string&, const platform::PostedMessage&) override { return false; }
    void Beep(int, int) override {}
};

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (Clock::now() > deadline || interrupted) return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Whether the framework has the fixture's field as its focused input context (it learns of the
// focus a little after the field has it).
bool FrameworkDelivers(platform::InputMethodText& inputMethod) {
    using Answer = platform::InputMethodText::Answer;
    std::optional<Answer> answer;
    for (int i = 0; i < 50 && answer != Answer::Delivered; ++i) {
        answer.reset();
        inputMethod.Probe([&](const platform::InputMethodText::Reply& r) { answer = r.answer; });
        RunUntil([&] { return answer.has_value(); }, 2000);
        if (answer == Answer::Unreachable) return false;
        if (answer != Answer::Delivered) RunUntil([] { return false; }, 100);
    }
    return answer == Answer::Delivered;
}

} // namespace

// Keymap changes and fetches since the last call, summed over the clients of each kind.
struct KeymapTraffic {
    std::uint64_t changes = 0;
    std::uint64_t bystanderFetches = 0;
};

class TrafficMeter {
public:
    explicit TrafficMeter(platform::x11::X11KeySynthesizer& keys) : keys_(keys) {}
    KeymapTraffic Take() {
        auto& witness = keys_.Witness();
        witness.Poll();
        KeymapTraffic traffic;
        for (const auto& [client, tally] : witness.Tallies()) {
            const auto& before = seen_[client];
            if (client == witness.OwnClient()) traffic.changes += tally.changes - before.changes;
            if (client != witness.OwnClient() && client != keys_.FocusClient())
                traffic.bystanderFetches += tally.fetches - before.fetches;
            seen_[client] = tally;
        }
        return traffic;
    }

private:
    platform::x11::X11KeySynthesizer& keys_;
    std::map<std::uint32_t, platform::x11::X11KeymapWitness::Tally> seen_;
};

int main(int argc, char** argv) {
    platform::qt::TerminationSignals terminations;
    QCoreApplication app(argc, argv);
    terminations.QuitOn([] { interrupted = true; });
    int count = 10;
    int lingerSeconds = 0;
    std::vector<std::string> texts;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--count" && i + 1 < argc)
            count = std::max(1, std::atoi(argv[++i]));
        else if (std::string(argv[i]) == "--linger" && i + 1 < argc)
            lingerSeconds = std::max(0, std::atoi(argv[++i]));
        else
            texts.push_back(argv[i]);
    }
    if (texts.empty()) {
        // 1, 4, 20 and 40 different characters: the direct route lends a key to each different
        // character, so these are its cases of one batch and of several.
        const std::string forty = "春眠不觉晓处闻啼鸟夜来风雨声花落知多少白日依山尽黄河入海流欲穷千里目更上一层楼高";
        for (std::size_t chars : {1, 4, 20, 40}) texts.push_back(forty.substr(0, chars * 3));
    }

    const auto folder = std::filesystem::temp_directory_path() / ("textlatency-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string out = (folder / "field").string();
    const std::string fixture = platform::ProgramFolder() + "textfixture";
    const char* args[] = {fixture.c_str(), out.c_str(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, fixture.c_str(), nullptr, nullptr, const_cast<char**>(args), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", fixture.c_str());
        return 1;
    }
    int status = 0;
    if (!RunUntil([&] { return std::filesystem::exists(out); }, 20000)) {
        std::fprintf(stderr, "the fixture did not come up\n");
        kill(pid, SIGTERM);
        return 1;
    }

    platform::qt::QtEventLoop loop;
    platform::x11::X11KeySynthesizer keys;
    platform::x11::X11ClipboardText clipboard;
    Nobody nobody;
    platform::dbus::DBusInputMethodText inputMethod;
    TIMESend sender(
        {keys, clipboard, loop, {nobody, loop, nobody, [] { return false; }, [] { return false; }}, &inputMethod});
    TrafficMeter meter(keys);

    std::vector<TextRoute> routes{TextRoute::Clipboard, TextRoute::Direct};
    if (FrameworkDelivers(inputMethod))
        routes.push_back(TextRoute::Im);
    else
        std::fprintf(stderr, "IM left out: no focused input context through fcitx5 with Scribo's module\n");

    std::string expected;
    for (TextRoute route : routes) {
        sender.SetRoute(route);
        for (const auto& text : texts) {
            if (interrupted) break;
            std::vector<double> ms;
            RunUntil([] { return false; }, 300); // the changes of the text before are counted with it
            meter.Take();
            for (int i = 0; i < count; ++i) {
                expected += text;
                const auto start = Clock::now();
                sender.SendText(platform::Utf8ToGbk(text));
                if (!RunUntil([&] { return Read(out) == expected; }, 20000)) {
                    if (interrupted) break;
                    const std::string got = Read(out);
                    const std::size_t before = expected.size() - text.size();
                    std::fprintf(stderr, "text did not arrive: %s\n  the field got: %s\n", text.c_str(),
                                 got.size() > before ? got.substr(before).c_str() : "");
                    break;
                }
                ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                RunUntil([&] { return sender.Idle(); }, 5000);
                RunUntil([] { return false; }, 200);
            }
            if (ms.empty()) continue;
            RunUntil([] { return false; }, 300);
            const KeymapTraffic traffic = meter.Take();
            std::sort(ms.begin(), ms.end());
            std::printf("%-9s %3zu chars: median %7.1f ms  fastest %7.1f  slowest %7.1f  (%zu runs)"
                        "  keymap changes %5.1f  bystander fetches %6.1f per text\n",
                        std::string(TextRouteName(route)).c_str(), platform::CharCount(platform::Utf8ToGbk(text)),
                        ms[ms.size() / 2], ms.front(), ms.back(), ms.size(),
                        static_cast<double>(traffic.changes) / static_cast<double>(ms.size()),
                        static_cast<double>(traffic.bystanderFetches) / static_cast<double>(ms.size()));
            if (interrupted) break;
        }
    }
    RunUntil([] { return false; }, lingerSeconds * 1000);
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
    std::filesystem::remove_all(folder);
    return 0;
}
