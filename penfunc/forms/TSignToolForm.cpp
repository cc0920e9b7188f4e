/*
 * Builds the fixed-size tool window with its caption, buttons, key labels and hint, and turns
 * clicks into commands. Clear and exit are raised at once, while send waits for a single-shot
 * timer whose timeout raises it. Neither the window nor its buttons take the focus, so the
 * application being signed for keeps the keyboard.
 */
#include "penfunc/forms/TSignToolForm.h"

#include "core/CommandCodes.h"

#include <QLabel>
#include <QPushButton>

namespace scribo {

namespace {

// The parent owns the new button and deletes it with the form, so callers may drop the pointer.
// Only the left edge varies, which keeps the buttons in one row.
QPushButton* Button(QWidget* parent, const char* name, const char* text, int left) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(name);
    button->setGeometry(left, 32, 65, 25);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Owned by the parent in the same way; place is relative to the form's top left corner.
QLabel* Label(QWidget* parent, const char* name, const char* text, QRect place, const char* style) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setStyleSheet(style);
    return label;
}

constexpr const char* kKeyStyle = "color: red; font-family: 'SimSun', 'Noto Serif CJK SC', serif; font-size: 12px;";

} // namespace

TSignToolForm::TSignToolForm() {
    setObjectName("SignToolForm");
    setWindowTitle(QString::fromUtf8("签名控制中心"));
    // A tool window that the window manager must never activate.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    // The #SignToolForm selector relies on the object name set above. Naming the form keeps this
    // background from being applied to the labels and buttons.
    setStyleSheet("TSignToolForm, QWidget#SignToolForm { background: rgb(255, 247, 179); }");

    // The skin's caption bar, without system buttons.
    Label(this, "Caption", "签名控制中心", QRect(0, 0, kWidth, 24),
          "background: rgb(0, 84, 166); color: white; font-weight: bold; padding-left: 6px;");

    // Kept as a member because its enabled state is changed and read later; the other two buttons
    // are needed only for the connections below.
    SendBtn_ = Button(this, "SendBtn", "发  送", 16);
    QPushButton* clear = Button(this, "SpeedButton2", "清  除", 92);
    QPushButton* exit = Button(this, "SpeedButton3", "退  出", 168);
    // Each key name sits under the button it stands for. The pairs must agree with
    // TSignMainRcv::PutPoint, where select sends, switch clears and delete exits.
    Label(this, "Label2", "〔选字键〕", QRect(16, 64, 65, 13), kKeyStyle);
    Label(this, "Label3", "〔切换键〕", QRect(93, 64, 65, 13), kKeyStyle);
    Label(this, "Label4", "〔删除键〕", QRect(169, 64, 65, 13), kKeyStyle);
    QLabel* hint =
        Label(this, "Label1", "提示：\n  手写板上的按键直接对应以上三个按钮\n  请直接用手写板选择您需要的功能",
              QRect(8, 80, 235, 46),
              "color: teal; background: rgb(255, 255, 225); font-family: 'SimHei', 'Noto Sans CJK SC', "
              "sans-serif; font-size: 10px;");
    // Three lines of hint: a little taller than the caption row above it allows for in any CJK font.
    hint->setWordWrap(false);
    hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    SendTimer_.setObjectName("SendTimer");
    // One timeout per start. A second click during the delay restarts the wait, so two quick
    // clicks still send once.
    SendTimer_.setSingleShot(true);
    SendTimer_.setInterval(kSendDelayMs);
    connect(&SendTimer_, &QTimer::timeout, this, [this] { SendTimerTimer(); });
    connect(SendBtn_, &QPushButton::clicked, this, [this] { SendBtnClick(); });
    connect(clear, &QPushButton::clicked, this, [this] { Raise(cmSignClear); });
    connect(exit, &QPushButton::clicked, this, [this] { Raise(cmSignExit); });
}

void TSignToolForm::Show() {
    show();
    // The signature surface also stays on top and is shown first, so this window has to be raised
    // above it.
    raise();
}

// The button itself holds this state; TSignOnReceiver reads it back to enable send only at the
// first ink point.
void TSignToolForm::SetSendEnabled(bool on) { SendBtn_->setEnabled(on); }

bool TSignToolForm::SendEnabled() const { return SendBtn_->isEnabled(); }

// Sending hides this window and pastes; the delay lets the click finish first.
void TSignToolForm::SendBtnClick() { SendTimer_.start(); }

void TSignToolForm::SendTimerTimer() {
    SendTimer_.stop();
    Raise(cmSignSend);
}

} // namespace scribo
