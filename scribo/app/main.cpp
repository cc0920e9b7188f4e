// Scribo: handwriting from a pen tablet typed into the focused application. Runs hidden behind a
// tray icon; the candidate windows appear while the user writes.
#include "scribo/TDarOdoroMain.h"
#include "scribo/TMainObj.h"
#include "scribo/app/Assembly.h"
#include "scribo/app/PositioningTool.h"
#include "scribo/app/ScriboTray.h"
#include "pad/Calibration.h"
#include "pad/PadController.h"
#include "parlanto/VoiceSettings.h"
#include "platform/AtomicFile.h"
#include "platform/EventGuard.h"
#include "platform/HidDeviceControllerFactory.h"
#include "platform/Log.h"
#include "platform/ProgramFolder.h"
#include "platform/SingleInstance.h"
#include "platform/UserFolders.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/qtapp/GuardedApplication.h"
#include "settings/TPadIni.h"
#include "writingpad/PadPlacement.h"
#include "writingpad/WritingPad.h"

#include <QTimer>

#include <chrono>
#include <memory>
#include <thread>

using namespace scribo;

namespace {

// The splash stays up until the whole second three seconds after now has begun, without
// handling events, so that the tablet and the engine are ready when the user first writes.
void SplashWait() {
    using namespace std::chrono;
    const auto wholeSeconds = [] { return duration_cast<seconds>(steady_clock::now().time_since_epoch()).count(); };
    const auto until = wholeSeconds() + 3;
    while (wholeSeconds() < until) std::this_thread::sleep_for(milliseconds(100));
}

} // namespace

int main(int argc, char** argv) {
    platform::qt::GuardedApplication app(argc, argv, "app");
    app.setApplicationName("Scribo");
    app.setQuitOnLastWindowClosed(false); // our windows come and go; only "退出" ends us
    // Errors of the system's own (a refused seed, a bad data file) are shown; others are logged.
    platform::SetEventErrorReporter([](const std::string& message, bool systemError) {
        platform::LogError("app", message);
        if (systemError) platform::qt::GuardedApplication::ShowError(message);
    });

    platform::SingleInstance guard("RoZuvUveziKernal");
    if (!guard.Held()) return 0; // already running: end silently
    // Saves cut short (a crash, a kill, a power cut) leave their temporary files behind.
    platform::RemoveStaleTemporaryFiles(platform::ConfigFolder(), {TPadIni::kFileName, kCalibrationFileName,
                                                                   kPadPlacementFile, VoiceSettings::kFileName});

    app::Options options = app::ParseOptions(app.arguments());
    auto splash = options.splash ? app::ShowSplash() : nullptr;

    platform::qt::QtEventLoop loop;
    // The on-screen writing pad stands in for a tablet when none is plugged in (or always, with
    // --pad): whoever has only a mouse or a touch screen writes on it.
    WritingPad pad;
    try {
        pad = CreateWritingPad();
    } catch (const std::exception& error) {
        platform::LogWarning("app", std::string("no writing pad: ") + error.what());
    }
    SetHidControllerMaker([&] { return app::MakeHidController(loop, options, std::move(pad.Controller)); });
    TPadController& padController = PadController();
    options.padInUse = pad.Window && pad.Window->InUse();

    std::unique_ptr<TDarOdoroMain> form;
    app::ScriboTray tray(
        [&form] {
            if (form) form->RzTrayIconLButtonDown();
        },
        [&form] {
            if (form) form->N2Click();
        },
        [&form] {
            if (form) form->N1Click();
        });
    if (options.padInUse) {
        pad.Window->OnError = [](const std::exception& error) {
            platform::qt::GuardedApplication::ShowError(error.what());
        };
        tray.AddPadItem([window = pad.Window.get()] {
            window->show();
            window->raise();
        });
        pad.Window->show();
    }

    TMainFormHost host;
    host.CreateRoot = [&] { return app::BuildRoot(loop, options); };
    host.RunPositioningTool = [] { app::RunPositioningToolAndWait(platform::ProgramFolder()); };
    host.SetTray = [&tray](int index, const std::string& hint) { tray.SetIcon(index, hint); };
    host.SetTrayMenuAutoPopup = [&tray](bool on) { tray.SetMenuAutoPopup(on); };
    host.ShowError = [](const std::string& message) { platform::qt::GuardedApplication::ShowError(message); };
    host.Close = [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); };

    try {
        form = std::make_unique<TDarOdoroMain>(loop, padController, std::move(host));
        if (options.padInUse) {
            if (auto* root = dynamic_cast<TMainObj*>(form->Root()))
                pad.Window->SetInkPauseMs(root->Settings().PenUpTime());
        }
    } catch (const std::exception& error) {
        platform::LogError("app", error.what());
        platform::qt::GuardedApplication::ShowError(error.what());
    }

    if (splash) {
        SplashWait();
        splash.reset();
    }
    const int code = app.exec();
    form.reset(); // the receivers and their windows go before the application object
    pad.Window.reset();
    return code;
}
