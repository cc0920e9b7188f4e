/*
 * Builds the shell of a candidate window, frameless and on top, and reports pointer movement over
 * it as a command code. WatchPointer hooks only the children that exist when it runs.
 */
#include "candidates/forms/CandidateForm.h"

#include "core/CommandCodes.h"
#include "platform/Gbk.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace scribo::forms {

QString FromGbk(const std::string& gbk) { return QString::fromStdString(platform::GbkToUtf8(gbk)); }

CandidateForm::CandidateForm(Skin skin, QSize size, int rightInset)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      QZSkin(new SkinPicture(skin, this)), NoActive1(new TNoActive(this)), clientMove_(new TClientMove(this)) {
    setFixedSize(size);
    QZSkin->setGeometry(rect());
    setFont(CandidateFont(11));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : 1024;
    // rightInset runs from the screen's right edge to the window's left edge: 1920 wide with an
    // inset of 200 puts x at 1720.
    move(screenWidth - rightInset, kTop);
    clientMove_->SetForm(this);
    clientMove_->Attach(QZSkin);
}

void CandidateForm::WatchPointer() {
    setMouseTracking(true);
    installEventFilter(this);
    // Without mouse tracking, move events come only while a button is held.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->setMouseTracking(true);
        child->installEventFilter(this);
    }
}

bool CandidateForm::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) RaiseCode(cmCandidateHover);
    // False lets the event go on to its widget.
    return false;
}

} // namespace scribo::forms
