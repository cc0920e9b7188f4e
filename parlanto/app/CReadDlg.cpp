/*
 * Shows the text being read, with the current part selected and a percentage below. Load fills the
 * window for a new reading; the ReadView calls then arrive from the worker and are queued to the
 * window's thread, since widgets may be touched only there. Key presses go out as pause or resume
 * messages, and OnEnded tells the owner that reading is over.
 */
#include "parlanto/app/CReadDlg.h"

#include "platform/Gbk.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextCursor>
#include <QVBoxLayout>

namespace scribo {

CReadDlg::CReadDlg(std::function<void(ThreadMessage)> postToThread, QWidget* owner)
    : QWidget(owner, Qt::Window), post_(std::move(postToThread)) {
    setObjectName("CReadDlg");
    setWindowTitle(QStringLiteral("朗读窗口 （按任意键 暂停/恢复）"));
    edit_ = new QPlainTextEdit(this);
    edit_->setObjectName("ReadText");
    edit_->setReadOnly(true);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPointSize(11);
    font.setBold(true);
    edit_->setFont(font);
    edit_->installEventFilter(this);
    progress_ = new QProgressBar(this);
    progress_->setObjectName("ReadProgress");
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setFormat("%p%");
    progress_->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(edit_);
    layout->addWidget(progress_);
    resize(480, 320);
}

void CReadDlg::Load(const std::string& text) {
    text_ = text;
    // Each new text starts unpaused, so the first key press after loading pauses.
    paused_ = false;
    edit_->setPlainText(QString::fromStdString(platform::GbkToUtf8(text)));
    progress_->setValue(0);
}

void CReadDlg::ShowReadWindow() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            show();
            raise();
            activateWindow();
        },
        Qt::QueuedConnection);
}

void CReadDlg::ShowReadPosition(std::size_t from, std::size_t to, int percent) {
    // Positions are bytes of the GBK text; the edit counts characters.
    const auto chars = [this](std::size_t bytes) {
        return static_cast<int>(
            QString::fromStdString(platform::GbkToUtf8(std::string_view(text_).substr(0, bytes))).size());
    };
    // Each offset is converted by decoding the text up to it and counting the result. For "ab中", 4
    // bytes in GBK, offset 4 becomes 3. Offsets must fall between characters.
    const int f = chars(from), t = chars(to);
    QMetaObject::invokeMethod(
        this, [this, f, t, percent] { Select(f, t, percent); }, Qt::QueuedConnection);
}

void CReadDlg::HideReadWindow() {
    QMetaObject::invokeMethod(
        this, [this] { hide(); }, Qt::QueuedConnection);
}

void CReadDlg::ReadFinished() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (OnEnded) OnEnded();
        },
        Qt::QueuedConnection);
}

void CReadDlg::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Runs when the window is closed, but not for HideReadWindow: hiding sends no close event.
    if (OnEnded) OnEnded();
}

void CReadDlg::Select(int from, int to, int percent) {
    QTextCursor cursor = edit_->textCursor();
    // The first call places the anchor and the second extends the selection from it to the end.
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    edit_->setTextCursor(cursor);
    edit_->ensureCursorVisible();
    progress_->setValue(percent);
}

bool CReadDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        // The event is passed on afterwards, so the edit still handles keys such as those for
        // scrolling.
        paused_ = !paused_;
        post_({paused_ ? VM_PAUSE : VM_RESUME, 0, 0, {}});
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace scribo
