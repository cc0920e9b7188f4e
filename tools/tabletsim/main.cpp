// tabletsim: plays one of the supported tablets over the virtual HID socket, so that Scribo and
// Padwright can be run and tested without a tablet (SCRIBO_TABLET=virtual:<socket>).
#include "tools/tabletsim/TabletSimulator.h"
#include "platform/ProgramFolder.h"

#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

using namespace scribo;
using namespace scribo::tabletsim;

namespace {

// The defaults stated here are plain text, so a default changed in SimulatorOptions or in main has
// to be changed here as well.
constexpr const char* kUsage = R"(usage: tabletsim [options]
  --socket PATH        socket to serve (default $SCRIBO_TABLET_SOCKET, else in $XDG_RUNTIME_DIR/scribo)
  --model NAME         8f2_6370 (default) or 4b4_fef3
  --stored-area L,T,R,B  writing area held in the 6370's memory (default: none)
  --area L,T,R,B       where characters are written, raw units (default 159,383,1356,1316)
  --led on|off|MS      ready at once, never, or MS milliseconds after plugging in
  --ink FILE           ink-lines file of characters to play; again for more files
                       (default samples/tomoe-ja.ink.tsv and, for digits and letters,
                       samples/latin.ink.tsv in the program folder)
  --rate N             reports per second (default 100)
  --layout M|N|Q|blank printed layout whose dots and keys hold and tap use (default M)
  --keys FILE          data definition file (default Setting.dat in the program folder)
  --plug               plug the tablet in at start
  --stay               keep running when standard input ends
commands on standard input: plug, unplug, play [N], write TEXT, line TEXT, hold X Y N,
  hold lower-left|upper-right N, tap KEYNAME, press KEY, release KEY, quit
  (write: one character after another in the same place; line: side by side in one go;
   hold: the pen on a point of the writing area, 0..1024, or on a positioning dot, for N reports,
   then lifted; tap: a short touch on the printed key of that name, e.g. tap ，
   keys: delete, select, switch, aux0 .. aux8)
)";

// Reads "159,383,1356,1316" as four integers in that order. Blanks before a number or comma are
// skipped, but anything after the last number makes it fail. After a failure box may be partly
// overwritten.
bool ParseBox(const std::string& text, std::array<int, 4>& box) {
    char c1, c2, c3;
    std::istringstream in(text);
    // The extraction is tested first, since c1 to c3 are sure to hold characters only once it has
    // succeeded.
    return static_cast<bool>(in >> box[0] >> c1 >> box[1] >> c2 >> box[2] >> c3 >> box[3]) && c1 == ',' && c2 == ',' &&
           c3 == ',' && in.peek() == EOF;
}

// Goes from left to right, so a repeated option replaces its earlier value, except that --ink
// paths add up. Stops at the first unknown option or refused value, with what came before it
// already stored.
bool ParseOptions(int argc, char** argv, SimulatorOptions& o, std::vector<std::string>& inkPaths) {
    for (int i = 1; i < argc; ++i) {
        const std::string opt = argv[i];
        // Takes the next argument whatever it looks like and moves i past it, so the loop doesn't
        // read it as an option; with none left it gives an empty string.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (opt == "--socket") {
            o.socketPath = value();
        } else if (opt == "--model") {
            const auto model = FindPadModel(value());
            if (!model) return false;
            o.model = *model;
        } else if (opt == "--stored-area") {
            std::array<int, 4> box{};
            if (!ParseBox(value(), box)) return false;
            o.storedArea = box;
        } else if (opt == "--area") {
            // Left must be less than right and top less than bottom: 200,300,200,400 is refused
            // for its zero width.
            if (!ParseBox(value(), o.area) || o.area[0] >= o.area[2] || o.area[1] >= o.area[3]) return false;
        } else if (opt == "--led") {
            const std::string v = value();
            // Both fields are set each time, so a later --led undoes an earlier "off". "150" gives
            // a delay of 150, while "-5" or "2s" is refused by the digit check.
            o.ledNever = v == "off";
            o.ledDelayMs = (v == "on" || v == "off") ? 0 : std::atoi(v.c_str());
            if (v != "on" && v != "off" && v.find_first_not_of("0123456789") != std::string::npos) return false;
        } else if (opt == "--ink") {
            inkPaths.push_back(value());
        } else if (opt == "--rate") {
            // atoi gives 0 for text that doesn't start with a number, so the check below refuses
            // that along with zero and negative rates.
            o.reportsPerSecond = std::atoi(value().c_str());
            if (o.reportsPerSecond <= 0) return false;
        } else if (opt == "--layout") {
            o.layout = value();
        } else if (opt == "--keys") {
            o.keysPath = value();
        } else if (opt == "--plug") {
            o.plugAtStart = true;
        } else if (opt == "--stay") {
            o.stayAfterInputEnds = true;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Without this, writing to a socket or pipe whose reader has gone would end the process
    // instead of returning an error.
    std::signal(SIGPIPE, SIG_IGN);
    SimulatorOptions options;
    std::vector<std::string> inkPaths;
    // Help is looked for before parsing, so it wins with exit code 0 even beside an option that
    // ParseOptions would refuse.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
            std::cout << kUsage;
            return 0;
        }
    }
    if (!ParseOptions(argc, argv, options, inkPaths)) {
        std::cerr << kUsage;
        return 2;
    }
    if (options.socketPath.empty()) {
        const char* env = std::getenv("SCRIBO_TABLET_SOCKET");
        options.socketPath = env && *env ? env : platform::virtualhid::DefaultSocketPath();
    }
    // A path given with --ink replaces both default files rather than adding to them.
    if (inkPaths.empty())
        inkPaths = {platform::ProgramFolder() + "samples/tomoe-ja.ink.tsv",
                    platform::ProgramFolder() + "samples/latin.ink.tsv"};
    std::vector<InkSample> ink;
    for (const std::string& path : inkPaths) {
        // A failed read becomes an empty list, so it gets the same message as a file without
        // samples, and the remaining files are still read.
        std::vector<InkSample> more = ReadInkLines(path).value_or(std::vector<InkSample>{});
        if (more.empty()) std::cerr << "tabletsim: no ink samples in " << path << "\n";
        ink.insert(ink.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    if (ink.empty()) std::cerr << "tabletsim: no ink samples at all; play and write do nothing\n";
    TabletSimulator simulator(options, std::move(ink));
    std::string error;
    if (!simulator.Listen(error)) {
        std::cerr << "tabletsim: " << error << "\n";
        return 1;
    }
    return simulator.Run();
}
