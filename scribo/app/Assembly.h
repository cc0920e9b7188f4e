#pragma once

#include "core/TRootReceiver.h"
#include "platform/HidDeviceController.h"
#include "platform/Timer.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace scribo::app {

struct Options {
    bool splash = true; // --no-splash leaves out the three-second splash (tests, quick restarts)
    bool pad = false;   // --pad: write on the on-screen writing pad instead of a tablet
    // Set once the pad controller has chosen: the writing pad is the tablet at start. The candidate
    // window then offers no signature mode.
    bool padInUse = false;
    // Whether the writing pad is the tablet now (it may take a tablet's place later, or give it
    // up): while it is, it shows the ink itself and the full-screen ink stays away.
    std::function<bool()> padWrites;
    // The first argument this program does not know, if any: it is refused with the usage.
    QString unknown;
};

// What `scribo --help` prints.
inline constexpr const char* kUsage =
    "Usage: scribo [--pad] [--no-splash]\n"
    "Handwriting from a pen tablet or the on-screen writing pad, typed into the\n"
    "focused application. Starting it again while it runs shows its writing pad\n"
    "or candidate window.\n"
    "\n"
    "  --pad        write on the on-screen writing pad even with a tablet plugged in\n"
    "  --no-splash  start without the splash window\n"
    "  --help       show this help and end\n"
    "  --version    show the version and end\n";

// arguments as the application object leaves them, without the toolkit's own options.
Options ParseOptions(const QStringList& arguments);

// The splash window, shown and painted at once.
std::unique_ptr<QWidget> ShowSplash();

// The HID component behind the pad controller: the writing pad alone with --pad; the tablet
// simulator alone when SCRIBO_TABLET chooses it; otherwise the real tablets, with the writing pad
// taking their place when none is plugged in. pad may be null (no pad could be made).
std::unique_ptr<platform::HidDeviceController> MakeHidController(platform::EventLoop& loop, const Options& options,
                                                                 std::unique_ptr<platform::HidDeviceController> pad);

// The root of the receiver tree with every part and the platform pieces they reach. Throws when a
// part cannot be built (the engine, a data file).
std::unique_ptr<TRootReceiver> BuildRoot(platform::EventLoop& loop, const Options& options);

} // namespace scribo::app
