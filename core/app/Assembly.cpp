/*
 * Builds the program's main pieces: start options, splash screen, HID controller and the root
 * receiver. The root is joined to the Qt, X11 and ALSA parts it works with, which are made first
 * and handed to it in one TMainObjOutside. The object BuildRoot returns owns those parts, so
 * whoever holds it keeps the whole set alive.
 */
#include "core/app/Assembly.h"

#include "candidates/forms/QtCandidateWindowFactory.h"
#include "core/TMainObj.h"
#include "core/app/ScriboDialogs.h"
#include "ink/render/TFrontSign.h"
#include "penfunc/forms/QtSignWindows.h"
#include "platform/HidDeviceControllerFactory.h"
#include "platform/SoundDevices.h"
#include "platform/alsa/AlsaVolumeMixer.h"
#include "platform/messagechannel/SocketMessagePoster.h"
#include "platform/qt/ImageCanvas.h"
#include "platform/qt/QtDesktopActions.h"
#include "platform/qt/QtPictureClipboard.h"
#include "platform/qt/QtScreen.h"
#include "platform/qtapp/GuardedApplication.h"
#include "platform/x11/X11Bell.h"
#include "platform/x11/X11ClipboardText.h"
#include "platform/x11/X11KeySynthesizer.h"
#include "platform/x11/X11OverlayWindow.h"
#include "platform/x11/XTestPointer.h"
#include "settings/forms/Tsplashform.h"

#include <QApplication>
#include <QScreen>

namespace scribo::app {

Options ParseOptions(const QStringList& arguments) {
    Options options;
    // mid(1) skips the program name. Matching is exact, and an unknown argument is ignored without
    // a message.
    for (const QString& argument : arguments.mid(1)) {
        if (argument == "--no-splash") options.splash = false;
        else if (argument == "--pad") options.pad = true;
    }
    return options;
}

// Needs a running QApplication. The caller owns the splash, and destroying it takes it off the
// screen.
std::unique_ptr<QWidget> ShowSplash() {
    auto splash = std::make_unique<Tsplashform>();
    // Without a primary screen the splash is still shown, at its own size and default place.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        splash->FitScreenHeight(screen->geometry().height());
        // Runs after the fitting so that it uses the resulting size. On a 1920x1080 screen at the
        // origin, a 400x300 splash moves to (959,539) - (199,149) = (760,390).
        splash->move(screen->geometry().center() - splash->rect().center());
    }
    splash->show();
    // Painted now: no events are handled until the splash goes.
    QApplication::processEvents();
    // The first event pass lets the window appear, repaint draws at once instead of queueing, and
    // the second pass handles what that caused.
    splash->repaint();
    QApplication::processEvents();
    return splash;
}

namespace {

// Everything of the desktop the receivers reach, made before the root and gone after it.
struct DesktopParts {
    explicit DesktopParts(platform::EventLoop& loop) : poster(loop) {}

    // Members are made in this order and destroyed in reverse, so the dialogs and windows go
    // before the screen.
    platform::qt::QtScreen screen;
    platform::qt::ImageBitmapFactory bitmaps;
    platform::x11::X11KeySynthesizer keys;
    platform::x11::X11ClipboardText clipboard;
    platform::x11::X11Bell bell;
    platform::messagechannel::SocketMessagePoster poster;
    platform::x11::XTestPointer pointer;
    platform::alsa::AlsaVolumeMixer mixer;
    platform::qt::QtDesktopActions desktop;
    platform::qt::QtPictureClipboard pictures;
    forms::QtCandidateWindowFactory candidateWindows;
    QtSignWindows signWindows;
    ScriboDialogs dialogs;
};

// The root with the desktop parts it uses; the parts come first so that they outlive it.
class ScriboRoot : private std::unique_ptr<DesktopParts>, public TMainObj {
public:
    // Bases are built in the order of the class head, so the parts exist when Outside takes
    // references to them. As a data member they would be made after TMainObj, too late for its
    // constructor.
    explicit ScriboRoot(platform::EventLoop& loop)
        : std::unique_ptr<DesktopParts>(std::make_unique<DesktopParts>(loop)), TMainObj(Outside(loop, Parts())) {}

private:
    // The cast selects the pointer base; the first star yields the unique_ptr, the second the
    // parts it owns.
    DesktopParts& Parts() { return **static_cast<std::unique_ptr<DesktopParts>*>(this); }

    // Static because it runs before TMainObj is built and so must not touch this object.
    static TMainObjOutside Outside(platform::EventLoop& loop, DesktopParts& p) {
        return TMainObjOutside{
            .Loop = loop,
            .Sender = {p.keys, p.clipboard, loop, {p.poster, loop, p.bell, [] { return platform::WaveOutputAvailable(); }, {}}},
            .Pointer = p.pointer,
            .Mixer = p.mixer,
            .Desktop = p.desktop,
            .CandidateWindows = p.candidateWindows,
            .SignMode = {p.screen, p.bitmaps, p.pictures, p.signWindows, {}},
            .MakeInk = [&p] {
                // Each call makes a fresh ink object that owns its own overlay window. The
                // captured p is on the heap at a fixed address, so it stays good for calls made
                // after construction.
                return std::make_unique<TFrontSign>(p.screen, p.bitmaps,
                                                    std::make_unique<platform::x11::X11OverlayWindow>(p.screen));
            },
            .Dialogs = p.dialogs,
            .ShowError = [](const std::string& message) { platform::qt::GuardedApplication::ShowError(message); },
            .Folder = {},
        };
    }
};

} // namespace

std::unique_ptr<platform::HidDeviceController> MakeHidController(platform::EventLoop& loop, const Options&) {
    return platform::CreateHidDeviceController(loop);
}

std::unique_ptr<TRootReceiver> BuildRoot(platform::EventLoop& loop, const Options&) {
    // Deleting through TRootReceiver is fine because the base destructor is virtual; the root goes
    // first, then its desktop parts.
    return std::make_unique<ScriboRoot>(loop);
}

} // namespace scribo::app
