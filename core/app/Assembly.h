#pragma once

#include "core/TRootReceiver.h"
#include "platform/HidDeviceController.h"
#include "platform/Timer.h"

#include <QStringList>
#include <QWidget>

#include <memory>

namespace scribo::app {

struct Options {
    bool splash = true;   // --no-splash leaves out the three-second splash (tests, quick restarts)
    bool pad = false;     // --pad: write on the on-screen writing pad instead of a tablet
};

Options ParseOptions(const QStringList& arguments);

// The splash window, shown and painted at once.
std::unique_ptr<QWidget> ShowSplash();

// The HID component behind the pad controller: the writing pad with --pad, else what
// SCRIBO_TABLET chooses (a real tablet by default).
std::unique_ptr<platform::HidDeviceController> MakeHidController(platform::EventLoop& loop, const Options& options);

// The root of the receiver tree with every part and the platform pieces they reach. Throws when a
// part cannot be built (the engine, a data file).
std::unique_ptr<TRootReceiver> BuildRoot(platform::EventLoop& loop, const Options& options);

} // namespace scribo::app
