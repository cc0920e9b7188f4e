#include "scribo/app/Assembly.h"

#include "candidates/forms/QtCandidateWindowFactory.h"
#include "scribo/TMainObj.h"
#include "scribo/app/ScriboDialogs.h"
#include "ink/render/TFrontSign.h"
#include "penfunc/forms/QtSignWindows.h"
#include "platform/DisplaySession.h"
#include "platform/HidDeviceControllerFactory.h"
#include "platform/Log.h"
#include "platform/SoundDevices.h"
#include "platform/alsa/AlsaVolumeMixer.h"
#include "platform/dbus/DBusInputMethodText.h"
#include "platform/messagechannel/SocketMessagePoster.h"
#include "platform/qt/ImageCanvas.h"
#include "platform/qt/QtDesktopActions.h"
#include "platform/qt/QtPictureClipboard.h"
#include "platform/qt/QtScreen.h"
#include "platform/qtapp/GuardedApplication.h"
#include "platform/virtualhid/ChainedHidDeviceController.h"
#include "platform/x11/X11Bell.h"
#include "platform/x11/X11ClipboardText.h"
#include "platform/x11/X11KeySynthesizer.h"
#include "platform/x11/X11OverlayWindow.h"
#include "platform/x11/XTestPointer.h"
#include "settings/forms/Tsplashform.h"

#include <QApplication>
#include <QScreen>

#include <cstdlib>
#include <string_view>

namespace scribo::app {

Options ParseOptions(const QStringList& arguments) {
    Options options;
    for (const QString& argument : arguments.mid(1)) {
        if (argument == "--no-splash")
            options.splash = false;
        else if (argument == "--pad")
            options.pad = true;
        else if (options.unknown.isEmpty())
            options.unknown = argument;
    }
    return options;
}

std::unique_ptr<QWidget> ShowSplash() {
    auto splash = std::make_unique<Tsplashform>();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        splash->FitScreenHeight(screen->geometry().height());
        splash->move(screen->geometry().center() - splash->rect().center());
    }
    splash->show();
    // Painted now: no events are handled until the splash goes.
    QApplication::processEvents();
    splash->repaint();
    QApplication::processEvents();
    return splash;
}

namespace {

// With the writing pad the ink shows on the pad; the full-screen ink would map the pad's writing
// area onto the whole screen. The overlay is then a canvas nobody sees, and so one without pixels.
class UnseenOverlay : public platform::OverlayWindow {
public:
    platform::Canvas& GetCanvas() override { return canvas_; }
    void PlaceTopmost(const platform::Rect&) override {}
    void ShowWithoutActivating() override {}
    void Hide() override {}
    bool IsShown() const override { return false; }
    void SetShape(std::span<const platform::Rect>) override {}

private:
    platform::qt::ImageCanvas canvas_;
};

// The full-screen ink, kept away while the writing pad is the tablet: the pad's writing area would
// be drawn across the whole screen. Its canvas is drawn on all the same; nobody sees it, and what
// it holds is replaced wherever the window shows again.
class AwayWhileThePadWrites : public platform::OverlayWindow {
public:
    AwayWhileThePadWrites(std::unique_ptr<platform::OverlayWindow> screenInk, std::function<bool()> padWrites)
        : screenInk_(std::move(screenInk)), padWrites_(std::move(padWrites)) {}
    platform::Canvas& GetCanvas() override { return screenInk_->GetCanvas(); }
    void PlaceTopmost(const platform::Rect& bounds) override {
        if (!padWrites_()) screenInk_->PlaceTopmost(bounds);
    }
    void ShowWithoutActivating() override {
        if (!padWrites_()) screenInk_->ShowWithoutActivating();
    }
    void Hide() override { screenInk_->Hide(); }
    bool IsShown() const override { return screenInk_->IsShown(); }
    void SetShape(std::span<const platform::Rect> rects) override {
        if (!padWrites_()) screenInk_->SetShape(rects);
    }

private:
    std::unique_ptr<platform::OverlayWindow> screenInk_;
    std::function<bool()> padWrites_;
};

// What this session lets us reach. Without an X display nothing may call X11: keys cannot be
// synthesised, the X clipboard and the mouse are out of reach, and text goes through the
// input-method framework alone. Under Xwayland X11 still types into and pastes into programs
// under Xwayland, but it can neither cover, click nor see native Wayland windows.
const platform::DesktopReach& Reach() {
    static const platform::DesktopReach reach = platform::ReachOf(platform::CurrentDisplaySession());
    return reach;
}

bool HasXDisplay() { return Reach().xDisplay; }

void LogWhatIsOff() {
    const platform::DesktopReach& reach = Reach();
    if (!reach.xDisplay) {
        platform::LogWarning("app", "no X display: direct typing, the clipboard route, mouse emulation and ink "
                                    "over other windows are off; text goes through the input-method framework");
        return;
    }
    if (!reach.inkOverOtherWindows)
        platform::LogInfo("app", "Wayland session: the ink over other windows and the signature mode are off (an "
                                 "X11 window cannot stand above Wayland programs); the writing pad shows the ink on "
                                 "itself");
    if (!reach.pointerEmulation)
        platform::LogInfo("app", "Wayland session: the pen as a mouse is off (XTest moves the pointer only over "
                                 "programs under Xwayland)");
    if (!reach.activeWindow)
        platform::LogInfo("app", "Wayland session: the active window is not read (Wayland programs are hidden from "
                                 "X11); our windows never take the focus, so there is none to hand back");
}

class NoKeys : public platform::KeySynthesizer {
public:
    bool SendKeyEvent(int, bool) override { return false; }
    std::size_t TypingCapacity() const override { return 0; }
    bool LendKeys(std::u32string_view) override { return false; }
    bool TargetHasKeymap() override { return true; }
    bool TypeCharacters(std::u32string_view) override { return false; }
    void AskTargetToCatchUp() override {}
    bool TargetCaughtUp() override { return true; }
    void RestoreKeys() override {}
};

class NoClipboard : public platform::ClipboardText {
public:
    bool SetText(const std::string&) override { return false; }
    std::uint64_t TextFetches() const override { return 0; }
};

class NoBell : public platform::Bell {
public:
    void Beep(int, int) override {}
};

class NoPointer : public platform::PointerOutput {
public:
    void SendButtons(int) override {}
    void MoveBy(int, int) override {}
    void Beep() override {}
};

template <typename Interface, typename X11Part, typename StandIn> std::unique_ptr<Interface> OnXDisplay(bool reached) {
    if (reached) return std::make_unique<X11Part>();
    return std::make_unique<StandIn>();
}

// Everything of the desktop the receivers reach, made before the root and gone after it.
struct DesktopParts {
    DesktopParts(platform::EventLoop& loop, bool padInUse)
        : poster(loop), candidateWindows(!padInUse && Reach().inkOverOtherWindows, Reach().activeWindow) {
        LogWhatIsOff();
    }

    platform::qt::QtScreen screen;
    platform::qt::ImageBitmapFactory bitmaps;
    std::unique_ptr<platform::KeySynthesizer> keys =
        OnXDisplay<platform::KeySynthesizer, platform::x11::X11KeySynthesizer, NoKeys>(HasXDisplay());
    std::unique_ptr<platform::ClipboardText> clipboard =
        OnXDisplay<platform::ClipboardText, platform::x11::X11ClipboardText, NoClipboard>(HasXDisplay());
    platform::dbus::DBusInputMethodText inputMethod;
    std::unique_ptr<platform::Bell> bell = OnXDisplay<platform::Bell, platform::x11::X11Bell, NoBell>(HasXDisplay());
    platform::messagechannel::SocketMessagePoster poster;
    std::unique_ptr<platform::PointerOutput> pointer =
        OnXDisplay<platform::PointerOutput, platform::x11::XTestPointer, NoPointer>(Reach().pointerEmulation);
    platform::alsa::AlsaVolumeMixer mixer;
    platform::qt::QtDesktopActions desktop;
    platform::qt::QtPictureClipboard pictures;
    forms::QtCandidateWindowFactory candidateWindows;
    QtSignWindows signWindows;
    ScriboDialogs dialogs;
};

TMainObjOutside MakeOutside(platform::EventLoop& loop, std::shared_ptr<DesktopParts> parts, const Options& options) {
    const bool padInUse = options.padInUse;
    DesktopParts& p = *parts;
    return TMainObjOutside{
        .Loop = loop,
        .Sender = {*p.keys,
                   *p.clipboard,
                   loop,
                   {p.poster, loop, *p.bell, [] { return platform::WaveOutputAvailable(); }, {}},
                   &p.inputMethod},
        .Pointer = *p.pointer,
        .Mixer = p.mixer,
        .Desktop = p.desktop,
        .CandidateWindows = p.candidateWindows,
        .SignMode = {p.screen, p.bitmaps, p.pictures, p.signWindows, {}},
        .MakeInk = [&p, padWrites = options.padWrites]() -> std::unique_ptr<TFrontSign> {
            // The ink over other windows needs Qt on a desktop of X11 windows alone; elsewhere only
            // the pad shows it.
            if (!Reach().inkOverOtherWindows || QGuiApplication::platformName() != "xcb")
                return std::make_unique<TFrontSign>(p.screen, p.bitmaps, std::make_unique<UnseenOverlay>());
            std::unique_ptr<platform::OverlayWindow> screenInk =
                std::make_unique<platform::x11::X11OverlayWindow>(p.screen);
            if (padWrites) screenInk = std::make_unique<AwayWhileThePadWrites>(std::move(screenInk), padWrites);
            return std::make_unique<TFrontSign>(p.screen, p.bitmaps, std::move(screenInk));
        },
        .Dialogs = p.dialogs,
        .ShowError = [](const std::string& message) { platform::qt::GuardedApplication::ShowError(message); },
        .Folder = {},
        .Owned = std::move(parts),
        // Signing draws on a full-screen picture of the desktop and pastes with Ctrl+V: under
        // Xwayland the picture would show native windows black and the paste reach none of them.
        .WithoutSignature = padInUse || !Reach().inkOverOtherWindows,
        .PadWrites = options.padWrites,
    };
}

} // namespace

std::unique_ptr<platform::HidDeviceController> MakeHidController(platform::EventLoop& loop, const Options& options,
                                                                 std::unique_ptr<platform::HidDeviceController> pad) {
    if (pad && options.pad) return pad;
    const char* choice = std::getenv("SCRIBO_TABLET");
    // The simulator connects only after the pad controller has looked, so a pad beside it would
    // always win: the simulator is used alone.
    if (!pad || (choice && std::string_view(choice).starts_with("virtual")))
        return platform::CreateHidDeviceController(loop);
    return std::make_unique<platform::virtualhid::ChainedHidDeviceController>(platform::CreateHidDeviceController(loop),
                                                                              std::move(pad));
}

std::unique_ptr<TRootReceiver> BuildRoot(platform::EventLoop& loop, const Options& options) {
    return std::make_unique<TMainObj>(
        MakeOutside(loop, std::make_shared<DesktopParts>(loop, options.padInUse), options));
}

} // namespace scribo::app
