#pragma once

#include "parlanto/VoiceMessages.h"
#include "parlanto/VoiceSettings.h"
#include "parlanto/app/PanelState.h"
#include "platform/PostedMessage.h"

#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QMenu;
class QSystemTrayIcon;

namespace scribo {

class CAboutDlg;
class CReadDlg;

// The control panel: three cells (prompt, read, pause) in a small always-on-top window without
// caption, its popup menus and the tray icon. Its window title is the name other programs find
// it by. It drives the speech control thread only by posting thread messages.
class CPanelDlg : public QWidget {
    Q_OBJECT
public:
    using ThreadPoster = std::function<void(ThreadMessage)>;
    // Reads the text to read aloud from the configured source (clipboard, selection); GBK bytes.
    using TextSource = std::function<std::string(int source)>;

    static constexpr const char* kCaption = "Vocalis Corvane";

    CPanelDlg(VoiceSettings& settings, PanelState& state, ThreadPoster postToThread, TextSource readText = {},
              QWidget* parent = nullptr);
    ~CPanelDlg() override;

    // Where messages posted by other programs arrive: text bytes go on to the speech control
    // thread, WM_DESTROY ends the program.
    void DeliverPostedMessage(const platform::PostedMessage& message);

    void SetPanelType(int type);
    void ToggleCell(int cell);
    // The read window was closed or has read everything: back to the mode before the reading,
    // so what Scribo types is spoken again without another click on 提.
    void EndReading();
    // No sound can be played (reason says why): the cells go grey and stay off, their tips say
    // why, and a notice says it once. Otherwise the panel looks ready while nothing is heard.
    void SetSoundUnavailable(const std::string& reason);
    bool SoundUnavailable() const { return !noSound_.isEmpty(); }
    // Shows a notice without waiting for it. Overridable seam for tests.
    std::function<void(const QString& text)> ShowNotice;
    // A command of the popup menus, by its number.
    void RunCommand(int command);
    int CellSize() const { return cellSize_; }
    QMenu* PopupMenu() const { return popup_; }
    CReadDlg* ReadWindow() const { return readDlg_; }
    // Shows the settings sheet on page (0..3), modally. Overridable seam for tests.
    std::function<void(int page)> ShowSettings;
    // The rectangle of the window the user works in, when it belongs to another program; the
    // panel follows it when auto positioning is on.
    std::function<std::optional<QRect>()> ForegroundWindow;
    // Moves the panel to the top right of target, left of where the window's own buttons are.
    void PlacePanel(const QRect& target);
    // Asks the user to confirm the exit; true to exit. Overridable seam for tests.
    std::function<bool()> ConfirmExitQuestion;

signals:
    void ExitRequested();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    bool event(QEvent*) override;

private:
    void ConfirmExit();
    void UpdateMenu();
    void ShowPopup(const QPoint& at);
    void ShowTrayMenu();
    QString CellTip(int cell) const;
    void RestartAutoPosTimer();

    VoiceSettings& settings_;
    PanelState& state_;
    ThreadPoster post_;
    TextSource readText_;
    int cellSize_ = 22;
    bool buttonDown_ = false;
    bool notMoved_ = false;
    QPoint lastMouse_;
    QMenu* popup_ = nullptr;
    QMenu* trayMenu_ = nullptr;
    QSystemTrayIcon* tray_ = nullptr;
    CReadDlg* readDlg_ = nullptr;
    CAboutDlg* about_ = nullptr;
    QTimer autoPos_;
    bool promptBeforeRead_ = true;
    QString noSound_; // the reason no sound can be played; empty while it can
};

} // namespace scribo
