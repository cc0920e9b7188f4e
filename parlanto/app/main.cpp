// Parlanto, the voice program: speaks what Scribo types, prompts keys and reads texts aloud.
#include "parlanto/CMsgThread.h"
#include "parlanto/PinyinKeyMap.h"
#include "parlanto/SpeechLibrary.h"
#include "parlanto/VoiceLibrary.h"
#include "parlanto/VoiceSettings.h"
#include "parlanto/app/CPanelDlg.h"
#include "parlanto/app/CReadDlg.h"
#include "parlanto/app/CSettingsSheet.h"
#include "platform/DisplaySession.h"
#include "platform/Gbk.h"
#include "platform/Log.h"
#include "platform/UserFolders.h"
#include "platform/alsa/AlsaWaveOutput.h"
#include "platform/messagechannel/MessageWindow.h"
#include "platform/x11/X11ActiveWindow.h"
#include "platform/x11/X11KeyObserver.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QSocketNotifier>

#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

using namespace scribo;

// SIGTERM and SIGINT become readable on a descriptor, so the event loop ends the program the same
// way as the exit command does (settings saved, sound stopped). Called before any thread starts,
// so that every thread inherits the blocked mask and none takes the signal's default action.
int TerminationSignals() {
    sigset_t caught;
    sigemptyset(&caught);
    sigaddset(&caught, SIGTERM);
    sigaddset(&caught, SIGINT);
    if (::pthread_sigmask(SIG_BLOCK, &caught, nullptr) != 0) return -1;
    const int fd = ::signalfd(-1, &caught, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd < 0) ::pthread_sigmask(SIG_UNBLOCK, &caught, nullptr);
    return fd;
}

// The voice named by the settings, else the first one found; nothing when there is none.
std::optional<VoiceLibInfo> ChooseVoice(const VoiceSettings& settings, const std::string& programFolder,
                                        const std::vector<VoiceLibInfo>& found) {
    VoiceLibInfo configured;
    configured.Folder = programFolder + settings.SoundPath;
    configured.FileName = settings.SoundName;
    std::string reason;
    if (ReadVoiceLibHeader(configured, &reason)) return configured;
    platform::LogInfo("parlanto", reason);
    if (found.empty()) return std::nullopt;
    return found.front();
}

std::string ReadAloudText(int source) {
    // The clipboard, or the selection of the focused window (X's primary selection); the file
    // source reads nothing.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (source == 0) return platform::Utf8ToGbk(clipboard->text(QClipboard::Clipboard).toStdString());
    if (source == 2) return platform::Utf8ToGbk(clipboard->text(QClipboard::Selection).toStdString());
    return {};
}

} // namespace

int main(int argc, char** argv) {
    const int terminations = TerminationSignals();
    if (!platform::PrepareWindowSystem("Parlanto", "parlanto")) return 1;
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    const std::string programFolder = QCoreApplication::applicationDirPath().toStdString() + "/";

    const auto voices = ScanVoiceLibraries(programFolder);
    VoiceSettings settings;
    const std::string settingsDamage = settings.Load(VoiceSettings::DefaultPath());
    // Other programs find the panel by its caption. Only one panel per user: when the caption is
    // already listened to, that panel is the one Scribo talks to and this one ends at once.
    platform::messagechannel::MessageWindow window;
    {
        std::string error;
        bool taken = false;
        if (!window.Listen(CPanelDlg::kCaption, &error, &taken)) {
            if (taken) return 0;
            platform::LogWarning("parlanto", "no messages from other programs: " + error);
        }
    }

    if (!settingsDamage.empty()) {
        platform::LogWarning("parlanto", settingsDamage);
        QMessageBox::warning(nullptr, QStringLiteral("Parlanto"), QString::fromStdString(settingsDamage));
    }

    auto chosen = ChooseVoice(settings, programFolder, voices);
    if (!chosen) {
        QMessageBox::warning(nullptr, QString(),
                             QStringLiteral("找不到语音库文件！\n请确认语音库文件与本软件在同一目录中！"));
        return 1;
    }
    VoiceLibInfo current = *chosen;

    PinyinKeyMap keyMap;
    if (!keyMap.LoadFile(programFolder + "mszr.dat")) {
        QMessageBox::warning(nullptr, QStringLiteral("Parlanto"),
                             QStringLiteral("无法打开mszr.dat！\n文件不存在或者正在被其它程序使用。"));
        return 1;
    }

    SpeechLibrary speech;
    platform::AlsaWaveOutput output;
    PanelState state;
    std::unique_ptr<CMsgThread> thread;
    CPanelDlg panel(
        settings, state, [&](ThreadMessage m) { thread->Post(std::move(m)); }, ReadAloudText);
    thread = std::make_unique<CMsgThread>(speech, output, settings,
                                          CMsgThread::Voice{current.SampleRate, current.DoubleByte}, &keyMap,
                                          panel.ReadWindow());
    thread->OnNoOutput = [&panel](const std::string& reason) {
        QMetaObject::invokeMethod(
            &panel, [&panel, reason] { panel.SetSoundUnavailable(reason); }, Qt::QueuedConnection);
    };
    panel.ShowSettings = [&](int page) {
        CSettingsSheet sheet(settings, current, programFolder, page, &panel);
        if (sheet.exec() != QDialog::Accepted) return;
        panel.SetPanelType(settings.WindowType);
        settings.KeepFile = false; // the user's own settings now replace the damaged file
    };
    platform::X11ActiveWindow activeWindow;
    // Under Xwayland only X11 programs would be seen, never the Wayland program the user works in.
    const platform::DesktopReach reach = platform::ReachOf(platform::CurrentDisplaySession());
    if (reach.xDisplay && !reach.activeWindow)
        platform::LogInfo("parlanto", "Wayland session: the panel does not follow the active window (Wayland "
                                      "programs are hidden from X11)");
    if (reach.activeWindow && activeWindow.Open()) {
        panel.ForegroundWindow = [&activeWindow]() -> std::optional<QRect> {
            auto active = activeWindow.Current();
            if (!active || active->pid == ::getpid()) return std::nullopt;
            return QRect(active->x, active->y, active->width, active->height);
        };
    }
    // Messages from other programs (the text Scribo types) arrive through the message window
    // listening under the panel's caption; each record goes to panel.DeliverPostedMessage.
    bool ended = false;
    std::unique_ptr<QSocketNotifier> messages;
    std::size_t textBytes = 0;
    if (window.IsListening()) {
        messages = std::make_unique<QSocketNotifier>(window.Descriptor(), QSocketNotifier::Read);
        QObject::connect(messages.get(), &QSocketNotifier::activated, &panel, [&] {
            for (const platform::PostedMessage& message : window.ReadMessages()) {
                if (ended) return; // what follows WM_DESTROY finds no one
                if (message.Message == VM_SPEAKBYTE) ++textBytes;
                panel.DeliverPostedMessage(message);
            }
        });
    }

    auto shutDown = [&] {
        if (ended) return;
        ended = true;
        if (messages) messages->setEnabled(false);
        window.Close();
        platform::LogDebug("parlanto", "text bytes received: " + std::to_string(textBytes));
        panel.hide();
        thread->Quit();
        speech.Unload();
        if (settings.ExitSave && !settings.KeepFile) {
            std::string error;
            if (!settings.Save(VoiceSettings::DefaultPath(), &error))
                platform::LogError("parlanto", "settings not saved: " + error);
        }
        app.quit();
    };
    QObject::connect(&panel, &CPanelDlg::ExitRequested, &app, shutDown);
    std::unique_ptr<QSocketNotifier> termination;
    if (terminations >= 0) {
        termination = std::make_unique<QSocketNotifier>(terminations, QSocketNotifier::Read);
        QObject::connect(termination.get(), &QSocketNotifier::activated, &app, [&] {
            signalfd_siginfo info;
            while (::read(terminations, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {}
            shutDown();
        });
    } else {
        platform::LogWarning("parlanto", "SIGTERM ends the program without saving the settings");
    }

    thread->Start();
    std::string error;
    if (!speech.Load(current, &error)) platform::LogWarning("parlanto", error);
    if (settings.WindowType != 2) panel.show();
    // Prompting runs from the start, so text from Scribo is spoken at once.
    thread->Post({VM_SETMODE, MODE_PROMPT, 0, {}});

    // Keyboard prompts: every key typed anywhere goes to the double-pinyin prompt, which speaks a
    // syllable as soon as its two keys are typed (when that prompt is switched on).
    platform::X11KeyObserver keys;
    if (!keys.Start(
            {},
            [&](int key) {
                thread->Post({VM_PINYINKEY, key, 0, {}});
            },
            &error))
        platform::LogWarning("parlanto", "no keyboard prompts: " + error);

    const int rc = app.exec();
    keys.Stop();
    shutDown();
    return rc;
}
