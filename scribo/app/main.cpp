// Scribo: handwriting from a pen tablet typed into the focused application. Runs hidden behind a
// tray icon; the candidate windows appear while the user writes.
#include "scribo/TDarOdoroMain.h"
#include "scribo/TMainObj.h"
#include "scribo/app/Assembly.h"
#include "scribo/app/PositioningTool.h"
#include "scribo/app/ScriboTray.h"
#include "scribo/app/SecondStart.h"
#include "candidates/forms/Artwork.h"
#include "pad/Calibration.h"
#include "pad/PadController.h"
#include "parlanto/VoiceSettings.h"
#include "platform/AtomicFile.h"
#include "platform/DisplaySession.h"
#include "platform/EventGuard.h"
#include "platform/HidDeviceControllerFactory.h"
#include "platform/Log.h"
#include "platform/ProgramFolder.h"
#include "platform/SingleInstance.h"
#include "platform/UserFolders.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/qtapp/GuardedApplication.h"
#include "platform/qtapp/TerminationSignals.h"
#include "settings/TPadIni.h"
#include "writingpad/PadPlacement.h"
#include "writingpad/WritingPad.h"

#include <QApplication>
#include <QFont>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

using namespace scribo;

namespace {

// --help and --version are answered before anything needs a display.
std::optional<int> AnswerAboutTheProgram(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--help" || argument == "-h") {
            std::fputs(app::kUsage, stdout);
            return 0;
        }
        if (argument == "--version") {
            std::puts("Scribo " SCRIBO_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    if (const auto answered = AnswerAboutTheProgram(argc, argv)) return *answered;
    // Before the application object: Qt picks its window system when that is made.
    if (!platform::PrepareWindowSystem("Scribo", "app")) return 1;
    // A kill ends us through the same door as the exit command, so the keys lent for typing go
    // back to the user's keyboard layout.
    platform::qt::TerminationSignals terminations;
    platform::qt::GuardedApplication app(argc, argv, "app");
    app.setApplicationName("Scribo");
    app.setQuitOnLastWindowClosed(false); // our windows come and go; only "退出" ends us
    // Errors of the system's own (a refused seed, a bad data file) are shown; others are logged.
    platform::SetEventErrorReporter([](const std::string& message, bool systemError) {
        platform::LogError("app", message);
        if (systemError) platform::qt::GuardedApplication::ShowError(message);
    });

    // Chinese in the default font (the pad's keys, menus, dialogs) comes from the face the candidate
    // windows name: found by fallback it would be another face of the same font file, loaded a
    // second time.
    QFont font = QApplication::font();
    font.setFamilies(QStringList{font.family()} + forms::CandidateFontFamilies());
    QApplication::setFont(font);

    app::Options options = app::ParseOptions(app.arguments());
    if (!options.unknown.isEmpty()) {
        std::fprintf(stderr, "scribo: unknown option %s\n%s", options.unknown.toLocal8Bit().constData(), app::kUsage);
        return 2;
    }

    platform::SingleInstance guard("RoZuvUveziKernal");
    if (!guard.Held()) {
        // Already running: the user started us to see something, so the running copy shows it.
        if (app::AskRunningCopyToShow())
            platform::LogInfo("app", "Scribo runs already; it was asked to show its window");
        else
            platform::LogWarning("app", "Scribo runs already but does not answer yet");
        return 0;
    }
    terminations.QuitOn([] { QCoreApplication::quit(); });
    // Saves cut short (a crash, a kill, a power cut) leave their temporary files behind.
    platform::RemoveStaleTemporaryFiles(platform::ConfigFolder(), {TPadIni::kFileName, kCalibrationFileName,
                                                                   kPadPlacementFile, VoiceSettings::kFileName});

    // Shown first and kept above: the windows made while it stands paint beneath it.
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
    // A tablet that is plugged in is opened on the event loop, its pauses timer steps: the splash
    // and the tray stay alive meanwhile.
    SetHidControllerMaker([&] { return app::MakeHidController(loop, options, std::move(pad.Controller)); }, loop);
    TPadController& padController = PadController();
    options.padWrites = [window = pad.Window.get()] { return window && window->InUse(); };

    std::unique_ptr<TDarOdoroMain> form;
    // The tray is there before the main form: its items do nothing until the form is made, but for
    // "退出", which ends a program that is still starting at once.
    const auto toForm = [&form](void (TDarOdoroMain::*item)()) {
        return [&form, item] {
            if (form) (form.get()->*item)();
        };
    };
    app::ScriboTray tray({.LeftClick = toForm(&TDarOdoroMain::RzTrayIconLButtonDown),
                          .Settings = toForm(&TDarOdoroMain::SettingsItemClick),
                          .Positioning = toForm(&TDarOdoroMain::PositioningItemClick),
                          .Teach = toForm(&TDarOdoroMain::TeachItemClick),
                          .About = toForm(&TDarOdoroMain::N2Click),
                          .Exit = [&form] {
                              if (form)
                                  form->N1Click();
                              else
                                  QCoreApplication::quit();
                          }});
    if (pad.Window) {
        pad.Window->OnError = [](const std::exception& error) {
            platform::qt::GuardedApplication::ShowError(error.what());
        };
        pad.Window->OnCharacterAbandoned = [&form] {
            if (form) form->DropUnfinished();
        };
        tray.AddPadItem([window = pad.Window.get()] {
            window->show();
            window->raise();
        });
        tray.ShowPadItem(false);
    }

    TMainFormHost host;
    host.CreateRoot = [&] { return app::BuildRoot(loop, options); };
    host.RunPositioningTool = [] { app::RunPositioningToolAndWait(platform::ProgramFolder()); };
    host.SetTray = [&tray](int index, const std::string& hint) { tray.SetIcon(index, hint); };
    host.SetTrayMenuAutoPopup = [&tray](bool on) { tray.SetMenuAutoPopup(on); };
    host.ShowError = [](const std::string& message) { platform::qt::GuardedApplication::ShowError(message); };
    host.ShowNotice = [](const std::string& message) { platform::qt::GuardedApplication::ShowNotice(message); };
    host.Close = [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); };

    // A second start asks for the pad when it is the tablet, for the candidate window otherwise.
    app::ShowRequests showRequests([&form, window = pad.Window.get()] {
        if (window && window->InUse()) {
            // Mapped afresh: the pad may count as shown while the desktop has it minimised or
            // unmapped.
            window->hide();
            window->showNormal();
            window->raise();
        } else if (form) {
            form->RzTrayIconLButtonDown();
        }
    });

    // The rest waits until a tablet that is plugged in has attached or failed to: only then is it
    // known whether the writing pad stands in for it, which decides how the receivers are built.
    padController.WhenSettled([&] {
        options.padInUse = pad.Window && pad.Window->InUse();
        try {
            form = std::make_unique<TDarOdoroMain>(loop, padController, std::move(host));
            if (pad.Window) {
                // Asked at every pen-up, so that the pad follows a pause changed in the settings,
                // also when the pad only stands in later for a tablet that is not located yet.
                pad.Window->InkPauseMs = [&form] {
                    auto* root = form ? dynamic_cast<TMainObj*>(form->Root()) : nullptr;
                    return root ? root->RecogReceiver().Engine().RecogInterval() : WritingPadWindow::kDefaultInkPauseMs;
                };
            }
        } catch (const std::exception& error) {
            platform::LogError("app", error.what());
            platform::qt::GuardedApplication::ShowError(error.what());
        }
        // Shown once the receivers are built (the engine and the dictionary take a while to load),
        // so that the pad is painted the moment it appears instead of standing black while nothing
        // handles its events. The form may have set the tablets aside meanwhile, so the pad is
        // asked again.
        if (pad.Window) {
            tray.ShowPadItem(pad.Window->InUse());
            if (pad.Window->InUse()) pad.Window->show();
        }
        // From now on the pad comes and goes with its tablet: it stands in while a tablet waits to
        // be located, and gives way to a tablet plugged in.
        if (pad.Window) {
            pad.Window->OnInUseChanged = [&tray, window = pad.Window.get()](bool inUse) {
                tray.ShowPadItem(inUse);
                if (inUse) {
                    window->show();
                    window->raise();
                } else {
                    window->hide();
                }
            };
        }
        // The splash stays its time with the program running behind it; it takes no input, so
        // the pad under it can be written on.
        if (splash) {
            splash->raise();
            QTimer::singleShot(static_cast<int>(TDarOdoroMain::SplashStayMs(loop.NowMs())), qApp,
                               [&splash] { splash.reset(); });
        }
    });
    const int code = app.exec();
    form.reset(); // the receivers and their windows go before the application object
    pad.Window.reset();
    return code;
}
