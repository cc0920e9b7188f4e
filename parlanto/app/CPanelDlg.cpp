/*
 * Turns clicks, menu commands and tray activity into changes of the shared settings and panel
 * state, and into thread messages for the speech side. Menu entries and tray events mostly end in
 * RunCommand, clicks on the cells in ToggleCell, and both finish by refreshing the check marks and
 * repainting. Starting to read loads the read window before the mode message is posted; when that
 * window reports its end, EndReading puts the earlier prompt mode back. Once sound is reported as
 * unavailable, prompt and read can no longer be switched on from here. The panel also follows a
 * foreground window on a timer and can give way to a tray icon.
 */
#include "parlanto/app/CPanelDlg.h"

#include "parlanto/app/CAboutDlg.h"
#include "parlanto/app/CReadDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QToolTip>

namespace scribo {

namespace {

// These numbers also form the actions' object names ("cmd32771" for CmdSettings), through which
// UpdateMenu finds them again.
enum Command {
    CmdSettings = 32771,
    CmdKB = 32772,
    CmdMSPY = 32773,
    CmdAfter = 32774,
    CmdReadClipboard = 32775,
    CmdReadEdit = 32776,
    CmdLargeIcons = 32777,
    CmdSmallIcons = 32778,
    CmdAutoPos = 32779,
    CmdTPAfter = 32780,
    CmdPrompt = 32781,
    CmdLibSettings = 32782,
    CmdDirectX = 32783,
    CmdTrayIcon = 32784,
    CmdReadFile = 32785,
    CmdCaptionIcons = 32786,
    CmdRead = 32787,
    CmdPause = 32788,
    CmdAbout = 57664,
    CmdExit = 57665,
};

// The popup menu as data: a caption opens a sub-menu until the next top-level item; an empty
// text is a separator; command 0 a sub-menu title.
struct MenuItem {
    int level;
    const char* text;
    int command;
};
constexpr MenuItem kPopup[] = {
    {0, "设置...", CmdSettings},
    {0, "窗口", 0},
    {1, "小图标", CmdSmallIcons},
    {1, "大图标", CmdLargeIcons},
    {1, "任务栏图标", CmdTrayIcon},
    {1, "窗口嵌入图标", CmdCaptionIcons},
    {1, "", 0},
    {1, "自动定位", CmdAutoPos},
    {0, "提示", 0},
    {1, "英文字符", CmdKB},
    {1, "微软双拚键位", CmdMSPY},
    {1, "标准输入法上屏后", CmdAfter},
    {1, "第三方输入法上屏后", CmdTPAfter},
    {0, "朗读", 0},
    {1, "剪贴版", CmdReadClipboard},
    {1, "文件", CmdReadFile},
    {1, "编辑窗口", CmdReadEdit},
    {0, "声音", 0},
    {1, "语音库设置", CmdLibSettings},
    {1, "高级语音合成", CmdDirectX},
    {0, "", 0},
    {0, "关于...", CmdAbout},
    {0, "退出", CmdExit},
};

// The order is shared by the cell numbers in ToggleCell and CellTip and by states in paintEvent: 0
// prompt, 1 read, 2 pause. Reordering one means reordering them all.
constexpr const char* kCellGlyphs[] = {"提", "读", "停"};

// Edge length in pixels of one square cell. Type 0 gives a panel of 66 by 22 and type 1 one of 120
// by 40; other types take the style's small icon size.
int CellSizeFor(int type, const QStyle* style) {
    if (type == 0) return 22;
    if (type == 1) return 40;
    return style->pixelMetric(QStyle::PM_SmallIconSize);
}

QIcon TrayIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(30, 110, 200));
    p.setPen(Qt::NoPen);
    p.drawEllipse(1, 1, 30, 30);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(20);
    p.setFont(font);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("声"));
    return QIcon(pixmap);
}

} // namespace

// settings and state are kept by reference, so both must outlive the panel. The windows and menus
// created here are its children and are deleted with it.
CPanelDlg::CPanelDlg(VoiceSettings& settings, PanelState& state, ThreadPoster postToThread, TextSource readText,
                     QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      settings_(settings), state_(state), post_(std::move(postToThread)), readText_(std::move(readText)) {
    setObjectName("CPanelDlg");
    setWindowTitle(QString::fromUtf8(kCaption));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(false);

    // The read window posts through the panel's own poster, so its pause messages take the same
    // route as the panel's.
    readDlg_ = new CReadDlg([this](ThreadMessage m) { post_(std::move(m)); }, this);
    readDlg_->OnEnded = [this] { EndReading(); };
    about_ = new CAboutDlg(this);

    popup_ = new QMenu(this);
    popup_->setObjectName("PopupMenu");
    // The sub-menu that level 1 entries go to, set by the latest title. A title must therefore
    // come before the first level 1 entry in kPopup, or into would be null.
    QMenu* sub = nullptr;
    for (const auto& item : kPopup) {
        QMenu* into = item.level == 0 ? popup_ : sub;
        // The text test keeps the top-level separator, which also has command 0, from being taken
        // for a title.
        if (item.level == 0 && item.command == 0 && *item.text != '\0') {
            sub = popup_->addMenu(QString::fromUtf8(item.text));
            continue;
        }
        if (*item.text == '\0') {
            into->addSeparator();
            continue;
        }
        QAction* action = into->addAction(QString::fromUtf8(item.text));
        action->setObjectName(QString("cmd%1").arg(item.command));
        action->setData(item.command);
        // Commands that open a window or exit carry no state, so they get no check mark.
        action->setCheckable(item.command != CmdSettings && item.command != CmdLibSettings &&
                             item.command != CmdAbout && item.command != CmdExit);
        action->setEnabled(item.command != CmdReadFile);
        connect(action, &QAction::triggered, this, [this, command = item.command] { RunCommand(command); });
    }
    trayMenu_ = new QMenu(this);
    trayMenu_->setObjectName("TrayMenu");
    const std::pair<const char*, int> trayItems[] = {
        {"提示", CmdPrompt}, {"朗读", CmdRead}, {"", 0}, {"暂停", CmdPause}};
    for (const auto& [text, trayCommand] : trayItems) {
        // A plain copy for the lambda to capture; before C++20 a structured binding can't be
        // captured.
        const int command = trayCommand;
        if (command == 0) {
            trayMenu_->addSeparator();
            continue;
        }
        QAction* action = trayMenu_->addAction(QString::fromUtf8(text));
        action->setObjectName(QString("cmd%1").arg(command));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    }

    connect(&autoPos_, &QTimer::timeout, this, [this] {
        // The panel must not jump away while the user is pressing it or has one of its menus open.
        // When ForegroundWindow returns no rectangle, the panel stays where it is.
        if (buttonDown_ || popup_->isVisible() || trayMenu_->isVisible() || !ForegroundWindow) return;
        if (auto target = ForegroundWindow()) PlacePanel(*target);
    });

    // SetPanelType can return before its own refresh when there is no system tray, so the check
    // marks are set here first.
    UpdateMenu();
    SetPanelType(settings_.WindowType);
    // Placing comes after SetPanelType because it uses the width and cell size that are set there.
    PlacePanel(QGuiApplication::primaryScreen()->geometry());
    RestartAutoPosTimer();
}

CPanelDlg::~CPanelDlg() {
    if (tray_) tray_->hide();
}

void CPanelDlg::DeliverPostedMessage(const platform::PostedMessage& message) {
    if (auto speech = SpeechMessageFor(message)) {
        post_(std::move(*speech));
    } else if (message.Message == WM_DESTROY_MESSAGE) {
        // A posted destroy message asks for the exit directly, without the question that
        // ConfirmExit puts to the user.
        emit ExitRequested();
    }
}

// Changes the form of the panel and records it in the settings. Types 0, 1 and 3 are windows with
// different cell sizes, and 2 replaces the window with a tray icon.
void CPanelDlg::SetPanelType(int type) {
    if (type == 2) {
        if (!QSystemTrayIcon::isSystemTrayAvailable()) return; // the type stays as it was
        // The icon is created on first use and afterwards just hidden and shown, so its signal is
        // connected once.
        if (!tray_) {
            tray_ = new QSystemTrayIcon(TrayIcon(), this);
            tray_->setToolTip(QStringLiteral("即时语音提示&校对软件 Vocalis"));
            connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger)
                    ShowTrayMenu();
                else if (reason == QSystemTrayIcon::DoubleClick)
                    RunCommand(CmdSettings);
                else if (reason == QSystemTrayIcon::Context)
                    ShowPopup(QCursor::pos());
            });
        }
        tray_->show();
        hide();
    } else {
        if (tray_) tray_->hide();
        // WindowType still holds the old type here, so the window is shown again just when leaving
        // the tray: 2 to 1 shows it, 0 to 1 leaves its visibility alone. The assignment below has
        // to stay after this test.
        if (settings_.WindowType == 2 && type != 2) show();
    }
    settings_.WindowType = type;
    cellSize_ = CellSizeFor(type, style());
    setFixedSize(3 * cellSize_, cellSize_);
    UpdateMenu();
    update();
}

void CPanelDlg::SetSoundUnavailable(const std::string& reason) {
    // Must be read before noSound_ is filled, since an empty noSound_ is what marks the first
    // report. Later reports update the reason and the tip but show no second notice.
    const bool first = noSound_.isEmpty();
    // An empty reason is replaced by a general text, because SoundUnavailable takes an empty
    // noSound_ to mean that sound works.
    noSound_ = QString::fromStdString(reason.empty() ? std::string("没有声音设备") : reason);
    state_.PromptOn = 0;
    state_.ReadOn = 0;
    setToolTip(QString::fromUtf8("没有声音设备，不能发声：") + noSound_);
    UpdateMenu();
    update();
    if (!first) return;
    const QString text = QString::fromUtf8("找不到可用的声音设备，语音校正不能发声。\n") + noSound_;
    if (ShowNotice) {
        ShowNotice(text);
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Parlanto"), text, QMessageBox::Ok, this);
    box->setObjectName("NoSoundNotice");
    box->button(QMessageBox::Ok)->setText(QString::fromUtf8("确定"));
    // Nothing waits for this box, so it deletes itself when the user closes it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

void CPanelDlg::ToggleCell(int cell) {
    // Without sound prompting and reading would only look switched on.
    if (SoundUnavailable() && cell != 2) {
        QToolTip::showText(mapToGlobal(QPoint(cell * cellSize_, cellSize_)), toolTip(), this);
        return;
    }
    switch (cell) {
    case 0:
        // Prompting and reading exclude each other, so each of the two cases clears the other's
        // flag. With prompting on, a click gives PromptOn 0 and posts MODE_NONE; the next gives 1
        // and posts MODE_PROMPT.
        state_.ReadOn = 0;
        state_.PromptOn = state_.PromptOn ? 0 : 1;
        post_({VM_SETMODE, state_.PromptOn ? MODE_PROMPT : MODE_NONE, 0, {}});
        break;
    case 1: {
        // Remembered just when reading starts, and before PromptOn is cleared. Saving it on the
        // click that stops reading would overwrite it with 0.
        if (!state_.ReadOn) promptBeforeRead_ = state_.PromptOn != 0;
        state_.PromptOn = 0;
        state_.ReadOn = state_.ReadOn ? 0 : 1;
        std::string text;
        // The source is read at the moment reading is switched on. The window gets the text before
        // the message is posted, because the positions reported later are offsets into that same
        // text.
        if (state_.ReadOn) {
            text = readText_ ? readText_(settings_.ReadSource) : std::string();
            readDlg_->Load(text);
        }
        post_({VM_SETMODE, state_.ReadOn ? MODE_READ : MODE_NONE, 0, text});
        break;
    }
    case 2:
        // Pausing is independent of the mode: PromptOn and ReadOn keep their values, so resuming
        // continues in the same mode.
        state_.PauseOn = state_.PauseOn ? 0 : 1;
        post_({state_.PauseOn ? VM_PAUSE : VM_RESUME, 0, 0, {}});
        break;
    default: post_({VM_SETMODE, cell, 0, {}}); break;
    }
    UpdateMenu();
    update();
}

void CPanelDlg::EndReading() {
    // The end can be reported twice, for example when the text is finished and the window is
    // closed afterwards. The second call finds ReadOn already 0 and posts nothing.
    if (!state_.ReadOn) return;
    state_.ReadOn = 0;
    // If prompting was on when reading began, this sets PromptOn back to 1 and posts MODE_PROMPT;
    // otherwise both cells end up off.
    state_.PromptOn = promptBeforeRead_ ? 1 : 0;
    post_({VM_SETMODE, state_.PromptOn ? MODE_PROMPT : MODE_NONE, 0, {}});
    UpdateMenu();
    update();
}

void CPanelDlg::RunCommand(int command) {
    auto toggle = [](std::atomic<int>& value) { value = value ? 0 : 1; };
    switch (command) {
    case CmdSettings:
    case CmdLibSettings:
        // The general entry opens page 0 and the library entry page 3, matching the order in which
        // the settings sheet adds its pages.
        if (ShowSettings) ShowSettings(command == CmdSettings ? 0 : 3);
        break;
    case CmdKB: toggle(settings_.RemindKB); break;
    case CmdMSPY: toggle(settings_.RemindMSPY); break;
    case CmdAfter:
        // The two "after" prompts exclude each other, so the other one is cleared whichever way
        // this one is toggled. CmdTPAfter mirrors this.
        settings_.RemindTPAfter = 0;
        toggle(settings_.RemindAfter);
        break;
    case CmdTPAfter:
        settings_.RemindAfter = 0;
        toggle(settings_.RemindTPAfter);
        break;
    case CmdReadClipboard: settings_.ReadSource = 0; break;
    case CmdReadFile: settings_.ReadSource = 1; break;
    case CmdReadEdit: settings_.ReadSource = 2; break;
    case CmdSmallIcons: SetPanelType(0); break;
    case CmdLargeIcons: SetPanelType(1); break;
    case CmdTrayIcon: SetPanelType(2); break;
    case CmdCaptionIcons: SetPanelType(3); break;
    case CmdAutoPos:
        toggle(settings_.AutoPos);
        RestartAutoPosTimer();
        break;
    case CmdDirectX: toggle(settings_.SoundDirectX); break;
    case CmdPrompt: ToggleCell(0); break;
    case CmdRead: ToggleCell(1); break;
    case CmdPause: ToggleCell(2); break;
    case CmdAbout: about_->show(); break;
    case CmdExit: ConfirmExit(); break;
    default: break;
    }
    // Qt has already flipped the check mark of a clicked checkable action. Choosing the active
    // reading source again, for instance, would leave it unchecked; this sets the marks back to
    // the real state.
    UpdateMenu();
    update();
}

namespace {
// The buttons speak the interface's language; the toolkit's own words would be English.
bool AskToExit(QWidget* parent) {
    // Blocks until answered. Closing the box without choosing counts as No, so the program goes on
    // running.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("确认"), QStringLiteral("真的要退出吗？"),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName("ExitQuestion");
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否"));
    return box.exec() == QMessageBox::Yes;
}
} // namespace

void CPanelDlg::ConfirmExit() {
    if (ConfirmExitQuestion ? ConfirmExitQuestion() : AskToExit(this)) emit ExitRequested();
}

void CPanelDlg::UpdateMenu() {
    // Looks the command up in both menus, sub-menus included, and skips a menu that lacks it.
    // setChecked emits toggled but not triggered, so this can't run the command again.
    auto check = [this](int command, bool on) {
        for (QMenu* menu : {popup_, trayMenu_})
            if (auto* action = menu ? menu->findChild<QAction*>(QString("cmd%1").arg(command)) : nullptr)
                action->setChecked(on);
    };
    const int type = settings_.WindowType;
    check(CmdSmallIcons, type == 0);
    check(CmdLargeIcons, type == 1);
    check(CmdTrayIcon, type == 2);
    check(CmdCaptionIcons, type == 3);
    check(CmdAutoPos, settings_.AutoPos != 0);
    check(CmdKB, settings_.RemindKB != 0);
    check(CmdMSPY, settings_.RemindMSPY != 0);
    check(CmdAfter, settings_.RemindAfter != 0);
    check(CmdTPAfter, settings_.RemindTPAfter != 0);
    check(CmdReadClipboard, settings_.ReadSource == 0);
    check(CmdReadFile, settings_.ReadSource == 1);
    check(CmdReadEdit, settings_.ReadSource == 2);
    check(CmdDirectX, settings_.SoundDirectX != 0);
    check(CmdPrompt, state_.PromptOn != 0);
    check(CmdRead, state_.ReadOn != 0);
    check(CmdPause, state_.PauseOn != 0);
}

void CPanelDlg::PlacePanel(const QRect& target) {
    // The icon size serves as the estimated width of one caption button. Room for four is left
    // free at the right edge.
    const int small = style()->pixelMetric(QStyle::PM_SmallIconSize);
    int top = target.top() - 1;
    // The caption-embedded panel sits in the caption bar above the window's client area.
    if (settings_.WindowType == 3) top = target.top() - cellSize_ - 2;
    // QRect::right() is the last pixel inside, hence the + 1. For a target ending at pixel 1919,
    // small icons of 16 and a panel 66 wide, x is 1920 - 64 - 66 = 1790. A target at the top of
    // the screen would give -1, which is raised to 0.
    move(target.right() + 1 - 4 * small - width(), std::max(top, 0));
}

void CPanelDlg::ShowPopup(const QPoint& at) { popup_->exec(at); }

void CPanelDlg::ShowTrayMenu() {
    UpdateMenu();
    trayMenu_->exec(QCursor::pos());
}

void CPanelDlg::RestartAutoPosTimer() {
    // Stopping first makes this right for both directions: with AutoPos off the timer stays
    // stopped, otherwise it ticks every 500 ms.
    autoPos_.stop();
    if (settings_.AutoPos) autoPos_.start(500);
}

QString CPanelDlg::CellTip(int cell) const {
    // toolTip() holds the text set by SetSoundUnavailable, so each cell then explains the missing
    // sound instead of its state.
    if (SoundUnavailable()) return toolTip();
    switch (cell) {
    case 0: return QString::fromUtf8(state_.PromptOn ? "允许键盘语音提示" : "禁止键盘语音提示");
    case 1: return QString::fromUtf8(state_.ReadOn ? "朗读文章" : "禁止朗读");
    case 2: return QString::fromUtf8(state_.PauseOn ? "发音暂停" : "允许发音");
    default: return {};
    }
}

void CPanelDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette pal = palette();
    const int states[] = {state_.PromptOn, state_.ReadOn, state_.PauseOn};
    QFont font = p.font();
    // Sixty percent of the cell, but at least 8 pixels: cells of 22, 40 and 16 give 13, 24 and 9.
    font.setPixelSize(std::max(8, cellSize_ * 6 / 10));
    p.setFont(font);
    for (int i = 0; i < 3; ++i) {
        const QRect cell(i * cellSize_, 0, cellSize_, cellSize_);
        const bool on = states[i] != 0;
        p.fillRect(cell, on ? pal.color(QPalette::Midlight) : pal.color(QPalette::Button));
        // Raised when off, sunken when on.
        p.setPen(on ? pal.color(QPalette::Shadow) : pal.color(QPalette::Light));
        p.drawLine(cell.topLeft(), cell.topRight());
        p.drawLine(cell.topLeft(), cell.bottomLeft());
        p.setPen(on ? pal.color(QPalette::Light) : pal.color(QPalette::Shadow));
        p.drawLine(cell.bottomLeft(), cell.bottomRight());
        p.drawLine(cell.topRight(), cell.bottomRight());
        p.setPen(on                   ? QColor(200, 30, 30)
                 : SoundUnavailable() ? pal.color(QPalette::Disabled, QPalette::ButtonText)
                                      : pal.color(QPalette::ButtonText));
        // The glyph of a cell that is on moves one pixel right and down, in keeping with the
        // sunken edges.
        p.drawText(cell.translated(on ? 1 : 0, on ? 1 : 0), Qt::AlignCenter, QString::fromUtf8(kCellGlyphs[i]));
    }
}

void CPanelDlg::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    buttonDown_ = true;
    notMoved_ = true;
    // Global coordinates are needed because the panel itself moves during a drag, which would
    // shift positions relative to it.
    lastMouse_ = e->globalPosition().toPoint();
    update();
}

void CPanelDlg::mouseMoveEvent(QMouseEvent* e) {
    if (!buttonDown_) return;
    const QPoint now = e->globalPosition().toPoint();
    const QPoint delta = now - lastMouse_;
    // A hand that trembles by a few pixels still clicks.
    if (notMoved_ && std::abs(delta.x()) <= 4 && std::abs(delta.y()) <= 4) return;
    notMoved_ = false;
    move(pos() + delta);
    lastMouse_ = now;
}

void CPanelDlg::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        UpdateMenu();
        ShowPopup(e->globalPosition().toPoint());
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    // With cells of 22 pixels, x = 50 falls in cell 2.
    const int cell = static_cast<int>(e->position().x()) / cellSize_;
    // A release that ends a drag has buttonDown_ set and notMoved_ cleared, and toggles nothing.
    if (notMoved_ || !buttonDown_) ToggleCell(cell);
    buttonDown_ = false;
    notMoved_ = false;
    update();
}

bool CPanelDlg::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const int cell = help->pos().x() / cellSize_;
        // The rectangle limits the tip to its cell, so moving to the next cell takes it down.
        // Returning true keeps QWidget from showing the widget-wide tip instead.
        QToolTip::showText(help->globalPos(), CellTip(cell), this, QRect(cell * cellSize_, 0, cellSize_, cellSize_));
        return true;
    }
    return QWidget::event(e);
}

} // namespace scribo
