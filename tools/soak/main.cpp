// scribo_soak: drives random pen streams through Scribo's whole receiver tree (main form, pad
// controller, root, mode switch, recogniser over the real engine, coordinator, text sender, mouse,
// signature and auxiliary keys) on a manual clock, and watches resident memory.
//
//   scribo_soak [--seed N] [--seconds S | --iterations N] [--report-every N] [--max-growth PCT|none]
//
// Every iteration is one thing a user or a faulty tablet might do: write characters, scribble at
// any raw coordinate a report can carry, send a report of any length, hold the pen still for
// minutes, tap keys, switch modes, raise a command, unplug in the middle of a stroke. The same
// seed gives the same stream, so a failure is replayed with --seed and the iteration it names.
// Resident memory is compared between 20 % of the run and its end; more growth than the limit
// (5 % by default) fails the run.

#include "core/CommandCodes.h"
#include "testing/ScriboRig.h"
#include "ink/InkLines.h"
#include "recog/SampleLayout.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <malloc.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace scribo {
namespace {

using testing::RigTablet;
using testing::ScriboRig;

struct Options {
    std::uint64_t seed = 0;
    bool seedGiven = false;
    double seconds = 60;
    long iterations = 0; // 0: run for seconds
    long reportEvery = 1000;
    std::optional<double> maxGrowthPercent = 5.0;
};

[[noreturn]] void Usage(const char* problem) {
    std::fprintf(stderr,
                 "scribo_soak: %s\nusage: scribo_soak [--seed N] [--seconds S | --iterations N] "
                 "[--report-every N] [--max-growth PCT|none]\n",
                 problem);
    std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc) Usage(("missing value after " + name).c_str());
        const std::string value = argv[++i];
        try {
            if (name == "--seed") {
                o.seed = std::stoull(value);
                o.seedGiven = true;
            } else if (name == "--seconds") {
                o.seconds = std::stod(value);
            } else if (name == "--iterations") {
                o.iterations = std::stol(value);
            } else if (name == "--report-every") {
                o.reportEvery = std::max(1L, std::stol(value));
            } else if (name == "--max-growth") {
                o.maxGrowthPercent = value == "none" ? std::nullopt : std::optional<double>(std::stod(value));
            } else {
                Usage(("unknown option " + name).c_str());
            }
        } catch (const std::logic_error&) {
            Usage(("bad value for " + name).c_str());
        }
    }
    return o;
}

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// Bytes the program holds on the heap now. Beside the resident memory it tells a container that
// keeps growing (both grow) from a heap that only fragments (resident memory grows alone).
long HeapInUseKb() { return static_cast<long>(mallinfo2().uordblks / 1024); }

std::string SimulatedTime(std::int64_t ms) {
    const std::int64_t s = ms / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%lldh%02lldm%02llds", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    return text;
}

// Codes that end the program are left out: after them the tree is gone and nothing more is soaked.
bool EndsTheProgram(int code) { return code == cmExit || code == cmExitAlt || code == cmExitMenu; }

class Soak {
public:
    Soak(std::uint64_t seed, std::vector<InkSample> samples) : random_(seed), samples_(std::move(samples)) {}

    bool Ready() { return rig_.Root() != nullptr; }
    const std::vector<std::string>& Errors() const { return rig_.Errors; }
    void Start() { rig_.Plug(RigTablet::Plain); }

    void Step() {
        static constexpr int kWeights[] = {22, 18, 6, 2, 14, 10, 5, 8, 3, 2, 10};
        std::discrete_distribution<int> pick(std::begin(kWeights), std::end(kWeights));
        switch (pick(random_)) {
        case 0: WriteSamples(); break;
        case 1: Scribble(); break;
        case 2: RandomReports(); break;
        case 3: StillPen(); break;
        case 4: Pause(); break;
        case 5: TapKeys(); break;
        case 6: SwitchMode(); break;
        case 7: RaiseCommand(); break;
        case 8: UnplugMidStroke(); break;
        case 9: Signature(); break;
        default:
            WriteSamples();
            WaitForRecognition();
            break;
        }
        if (!rig_.Plugged()) Replug();
        for (const std::string& message : rig_.Errors) NoteError(message);
        // What the doubles recorded is not the tree's memory: dropped every step.
        rig_.ForgetRecords();
    }

    long Characters() const { return rig_.Keys.TypedCharacters; }
    long ErrorsShown() const { return errorsShown_; }
    const std::vector<std::string>& FirstErrors() const { return firstErrors_; }
    std::int64_t NowMs() const { return rig_.Clock.NowMs(); }

private:
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }

    // A raw coordinate: mostly inside the writing area, sometimes at the edges of what a report
    // can carry or just beyond the area and the mapping's range.
    int RawCoordinate() {
        static constexpr int kExtremes[] = {0,    1,    2,    99,   100,   101,   1123,  1124, 1125,
                                            1499, 1500, 1501, 4095, 32767, 32768, 65534, 65535};
        if (Chance(0.85)) return Uniform(ScriboRig::kAreaOrigin, ScriboRig::kAreaOrigin + 1024);
        if (Chance(0.6)) return kExtremes[Uniform(0, std::size(kExtremes) - 1)];
        return Uniform(0, 65535);
    }
    std::uint8_t RandomKeys() { return Chance(0.9) ? 0 : static_cast<std::uint8_t>(Uniform(0, 7)); }
    std::uint16_t RandomAux() { return Chance(0.95) ? 0 : static_cast<std::uint16_t>(1u << Uniform(0, 8)); }
    void Advance(int ms) { rig_.Clock.Advance(ms); }
    void NoteError(const std::string& message) {
        ++errorsShown_;
        if (firstErrors_.size() < 5) firstErrors_.push_back(message);
    }
    // A code as a window or key raises it: the program shows what it throws and goes on.
    void Command(int code) {
        TMainObj* root = rig_.Root();
        if (!root) return;
        try {
            root->PutCommand(code);
        } catch (const std::exception& error) {
            NoteError(error.what());
        }
    }
    // Tablets report about every 8 ms while the pen touches.
    void Sample(int rawX, int rawY, std::uint8_t keys = 0, std::uint16_t aux = 0) {
        rig_.Pen(rawX, rawY, keys, aux);
        Advance(8);
    }
    void PenUp() {
        rig_.PenAway();
        rig_.PenAway();
        Advance(Uniform(8, 400));
    }

    void WriteSamples() {
        std::vector<const InkSample*> chosen;
        const int count = Uniform(1, 6);
        for (int i = 0; i < count; ++i) chosen.push_back(&samples_[Uniform(0, samples_.size() - 1)]);
        const int cell = Uniform(60, 500);
        const InkPoint origin{Uniform(-100, 700), Uniform(-100, 700)};
        for (const PlacedStroke& stroke : LayOutSideBySide(chosen, cell, Uniform(3, 12), origin, Uniform(300, 1100))) {
            for (const InkPoint& p : stroke.Points) Sample(p.X + ScriboRig::kAreaOrigin, p.Y + ScriboRig::kAreaOrigin);
            PenUp();
        }
    }

    void Scribble() {
        const int strokes = Uniform(1, 8);
        for (int s = 0; s < strokes; ++s) {
            int x = RawCoordinate(), y = RawCoordinate();
            const int points = Uniform(1, 200);
            for (int i = 0; i < points; ++i) {
                if (Chance(0.05)) {
                    x = RawCoordinate();
                    y = RawCoordinate();
                } else {
                    x += Uniform(-20, 20);
                    y += Uniform(-20, 20);
                }
                Sample(std::clamp(x, 0, 65535), std::clamp(y, 0, 65535), RandomKeys(), RandomAux());
            }
            PenUp();
        }
    }

    void RandomReports() {
        const int count = Uniform(1, 40);
        for (int i = 0; i < count; ++i) {
            std::vector<std::uint8_t> bytes(Chance(0.7) ? Uniform(5, 8) : Uniform(0, 16));
            for (auto& b : bytes) b = static_cast<std::uint8_t>(Uniform(0, 255));
            const auto id = static_cast<std::uint8_t>(Chance(0.8) ? 1 : Uniform(0, 255));
            rig_.Report(std::move(bytes), id, Chance(0.5));
            Advance(8);
        }
        PenUp();
    }

    // The pen left lying on the tablet for up to five minutes of reports at one point.
    void StillPen() {
        const int x = RawCoordinate(), y = RawCoordinate();
        const int reports = Uniform(1000, 37'500);
        for (int i = 0; i < reports; ++i) Sample(x, y);
        PenUp();
    }

    void Pause() {
        // Long enough at times for recognition, the retype and the auto-hide timers.
        static constexpr int kPauses[] = {0, 50, 300, 599, 600, 601, 800, 1000, 3000, 8000, 12000, 60000};
        Advance(kPauses[Uniform(0, std::size(kPauses) - 1)]);
    }

    void WaitForRecognition() {
        if (TMainObj* root = rig_.Root()) Advance(root->RecogReceiver().Engine().RecogInterval() + Uniform(0, 50));
    }

    void TapKeys() {
        const auto keys = static_cast<std::uint8_t>(Uniform(1, 7));
        const std::uint16_t aux = RandomAux();
        rig_.Pen(0, 0, keys, aux);
        Advance(Uniform(8, 300));
        rig_.Pen(0, 0, 0, 0);
        Advance(8);
    }

    void SwitchMode() {
        if (Chance(0.5)) {
            rig_.TapKeys(0x04);
        } else {
            Command(Chance(0.5) ? cmToggleMode : cmFnToggleMode);
        }
        Advance(Uniform(8, 300));
    }

    void RaiseCommand() {
        int code = 0;
        do {
            code = Chance(0.7) ? Uniform(cmSignSend, cmFunctionKeyLast + 10) : Uniform(-5, 2000);
        } while (EndsTheProgram(code));
        Command(code);
        Advance(Uniform(0, 1000));
    }

    void UnplugMidStroke() {
        int x = RawCoordinate(), y = RawCoordinate();
        const int points = Uniform(0, 100);
        const std::uint8_t keys = RandomKeys();
        for (int i = 0; i < points; ++i) {
            x = std::clamp(x + Uniform(-10, 10), 0, 65535);
            y = std::clamp(y + Uniform(-10, 10), 0, 65535);
            Sample(x, y, keys, RandomAux());
        }
        rig_.Unplug();
        Advance(Chance(0.5) ? Uniform(0, 50) : Uniform(0, 20'000));
    }

    void Replug() {
        static constexpr RigTablet kTablets[] = {RigTablet::Plain, RigTablet::SelfMapping, RigTablet::Scrambled};
        rig_.Plug(kTablets[Uniform(0, 2)]);
    }

    void Signature() {
        Command(Chance(0.5) ? cmSignature : cmFnSignature);
        Scribble();
        Command(Chance(0.6) ? cmSignSend : (Chance(0.5) ? cmSignClear : cmSignExit));
        Advance(Uniform(0, 500));
    }

    long errorsShown_ = 0;
    std::vector<std::string> firstErrors_;
    std::mt19937_64 random_;
    std::vector<InkSample> samples_;
    ScriboRig rig_;
};

int Run(const Options& options) {
    // The data files come from the build's program folder unless the caller names one.
    setenv("SCRIBO_HOME", SCRIBO_PROGRAM_FOLDER, 0);
    auto samples = ReadInkLines(SCRIBO_INK_SAMPLES);
    if (!samples || samples->empty()) {
        std::fprintf(stderr, "scribo_soak: cannot read the ink samples %s\n", SCRIBO_INK_SAMPLES);
        return 2;
    }
    const std::uint64_t seed = options.seedGiven ? options.seed : std::random_device{}();
    std::printf("seed %llu\n", static_cast<unsigned long long>(seed));

    Soak soak(seed, std::move(*samples));
    if (!soak.Ready()) {
        std::fprintf(stderr, "scribo_soak: the receiver tree could not be built: %s\n",
                     soak.Errors().empty() ? "?" : soak.Errors().front().c_str());
        return 2;
    }
    soak.Start();

    using Wall = std::chrono::steady_clock;
    const auto start = Wall::now();
    auto progress = [&](long iteration) {
        if (options.iterations > 0) return double(iteration) / double(options.iterations);
        return std::chrono::duration<double>(Wall::now() - start).count() / options.seconds;
    };
    long warmRss = 0;
    long iteration = 0;
    auto report = [&](const char* what) {
        std::printf("%s %ld sim %s chars %ld rss %ld kB heap %ld kB\n", what, iteration,
                    SimulatedTime(soak.NowMs()).c_str(), soak.Characters(), ResidentKb(), HeapInUseKb());
        std::fflush(stdout);
    };
    while (progress(iteration) < 1.0) {
        soak.Step();
        ++iteration;
        if (warmRss == 0 && progress(iteration) >= 0.2) {
            warmRss = ResidentKb();
            report("warm");
        }
        if (iteration % options.reportEvery == 0) report("iter");
    }
    report("end");
    const long endRss = ResidentKb();
    if (warmRss == 0) warmRss = endRss;
    const double growth = 100.0 * double(endRss - warmRss) / double(warmRss);
    std::printf("errors shown to the user %ld\n", soak.ErrorsShown());
    for (const std::string& message : soak.FirstErrors()) std::printf("  %s\n", message.c_str());
    std::printf("rss after warm-up %ld kB, at the end %ld kB: growth %.2f %%\n", warmRss, endRss, growth);
    if (options.maxGrowthPercent && growth > *options.maxGrowthPercent) {
        std::printf("FAIL: resident memory grew more than %.1f %% after warm-up\n", *options.maxGrowthPercent);
        return 1;
    }
    return 0;
}

} // namespace
} // namespace scribo

int main(int argc, char** argv) {
    try {
        return scribo::Run(scribo::ParseOptions(argc, argv));
    } catch (const std::exception& error) {
        // Anything escaping the tree is a fault the soak exists to find.
        std::fprintf(stderr, "scribo_soak: %s\n", error.what());
        return 3;
    }
}
