#pragma once

#include "pad/Firmware6370Emulator.h"
#include "pad/PadModels.h"
#include "tools/tabletsim/KeyLayout.h"
#include "platform/virtualhid/VirtualHidProtocol.h"
#include "ink/InkLines.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace scribo::tabletsim {

struct SimulatorOptions {
    std::string socketPath;
    PadModel model = kPad_8f2_6370;
    // What the 6370's memory holds: Left, Top, Right, Bottom; nothing reads as never set (-1).
    std::optional<std::array<int, 4>> storedArea;
    // Where characters are written on the tablet, in raw units.
    std::array<int, 4> area{159, 383, 1356, 1316};
    // The ready string says "LED ON" this long after plugging in; never when ledNever.
    int ledDelayMs = 0;
    bool ledNever = false;
    int reportsPerSecond = 100;
    int inkBox = 1000; // ink coordinates span 0 to this on each axis
    // The hand writes by time, as on a real tablet (recog/SampleLayout.h: PaceByHand): the rate
    // changes how many reports a stroke or a pause takes, never what is written.
    double inkUnitsPerSecond = 1500; // pen speed for play and write (a character spans the area)
    double lineUnitsPerSecond = 600; // and for line, in writing-area units
    int minStrokeMs = 100;           // a dot: the pen rests this long
    int strokeGapMs = 150;           // pen away between strokes
    int characterGapMs = 700;        // after a character of play and write, and after a line:
                                     // longer than the recognition pause
    int lineCharacterGapMs = 250;    // between the characters of one line: shorter than it
    // The printed layout that hold and tap find dots and keys in, and the file describing it.
    std::string layout = "M";
    std::string keysPath; // empty: Setting.dat in the program folder
    bool plugAtStart = false;
    bool stayAfterInputEnds = false;
};

// Plays one tablet over the virtual HID socket: answers feature and string requests like the
// firmware, streams reports made from ink samples at the tablet's rate, and takes commands on
// standard input (plug, unplug, play N, write <chars>, hold <where> N, tap <key>, press/release
// <key>, quit), reporting what happened on standard output, one line each.
class TabletSimulator {
public:
    TabletSimulator(SimulatorOptions options, std::vector<InkSample> ink);
    ~TabletSimulator();

    // Creates the socket (and its 0700 folder); false with a reason when it cannot.
    bool Listen(std::string& error);
    // Serves until "quit" or the end of standard input; returns the exit code.
    int Run();

private:
    using Clock = std::chrono::steady_clock;
    struct Report {
        int x = 0, y = 0; // (0, 0): pen away
    };

    bool Command(const std::string& line);
    void Plug();
    void Unplug();
    void Accept();
    bool Serve(int fd);
    platform::virtualhid::Message Answer(const platform::virtualhid::Message& request);
    std::optional<std::vector<std::uint8_t>> AnswerPayload(const platform::virtualhid::Message& request);
    void Enqueue(const InkSample& sample);
    // The pen on one spot of the writing area for n reports, then lifted.
    void EnqueueHold(KeyLayout::Spot spot, int reports);
    void Hold(const std::string& arg);
    void WriteLine(const std::string& text);
    bool SamplesOf(const std::string& text, std::vector<const InkSample*>& samples);
    void Tap(const std::string& name);
    const KeyLayout* Layout();
    Report RawOf(KeyLayout::Spot spot) const;
    void SendReport(const Report& report);
    void Broadcast(const platform::virtualhid::Message& message);
    bool Ready() const;
    bool SetKey(const std::string& name, bool down);
    int PollTimeoutMs() const;
    void PlayDue();

    SimulatorOptions options_;
    std::vector<InkSample> ink_;
    std::size_t nextSample_ = 0;
    int listenFd_ = -1;
    std::vector<int> clients_;
    bool plugged_ = false;
    std::uint32_t serial_ = 0;
    Clock::time_point pluggedAt_;
    // The 08F2:6370's firmware, while that model is plugged in.
    std::optional<Firmware6370Emulator> firmware_;
    int buttons_ = 0; // the keys held down, as the pad controller's button word
    std::string input_;
    std::deque<Report> queue_;
    std::optional<KeyLayout> layout_;
    std::size_t played_ = 0;
    Clock::time_point nextDue_;
};

} // namespace scribo::tabletsim
