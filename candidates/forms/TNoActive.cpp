/*
 * Keeps the keyboard focus with the program the user writes into. Each instance marks its owner as
 * a window that refuses focus and adds it to one shared list. A single filter on the application
 * watches that list: a left click in one of the windows, or its activation, leads to
 * RestoreForeground, which activates the recorded window and lifts ours again. The recorder calls
 * RecordForeground when the active window changes, and is told our own window ids first so it can
 * leave them out.
 */
#include "candidates/forms/TNoActive.h"

#include "platform/x11/XwaylandNoFocus.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace scribo::forms {
namespace {

// What all instances share: the windows, the recorder and the click watcher.
class SharedState : public QObject {
public:
    std::vector<QPointer<QWidget>> forms;
    std::shared_ptr<platform::ActiveWindowRecorder> recorder;

    void Start() {
        if (watchingClicks_) return;
        qApp->installEventFilter(this);
        watchingClicks_ = true;
    }

    // A button counts through the window it sits in. A popup menu is a window of its own, so
    // clicks in it do not match.
    bool IsOurs(QObject* object) const {
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget) return false;
        QWidget* window = widget->window();
        return std::any_of(forms.begin(), forms.end(), [window](const QPointer<QWidget>& f) { return f == window; });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        // The type is tested first because the filter sees every event of the application, and the
        // cast to QMouseEvent is valid for these types alone.
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) && IsOurs(watched) &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            TNoActive::RestoreForeground();
        } else if (type == QEvent::WindowActivate && IsOurs(watched)) {
            TNoActive::RestoreForeground();
        }
        return false;
    }

private:
    bool watchingClicks_ = false;
};

SharedState& Shared() {
    // Parented to the application, so it goes with it and its timer never outlives the loop.
    static QPointer<SharedState> shared;
    if (!shared) shared = new SharedState;
    if (!shared->parent() && qApp) shared->setParent(qApp);
    return *shared;
}

} // namespace

TNoActive::TNoActive(QWidget* owner, bool TopMost) : QObject(owner), owner_(owner), topMost_(TopMost) {
    Qt::WindowFlags flags = owner->windowFlags() | Qt::WindowDoesNotAcceptFocus;
    if (TopMost) flags |= Qt::WindowStaysOnTopHint;
    // Changing the flags hides a window that is already visible, so this has to happen before the
    // first show.
    owner->setWindowFlags(flags);
    owner->setAttribute(Qt::WA_ShowWithoutActivating);
    owner->setAttribute(Qt::WA_X11DoNotAcceptFocus);
    owner->setFocusPolicy(Qt::NoFocus);

    owner->installEventFilter(this);

    SharedState& shared = Shared();
    RecordForeground();
    shared.forms.emplace_back(owner);
    shared.Start();
}

TNoActive::~TNoActive() {
    auto& forms = Shared().forms;
    // Entries whose window is already gone have turned null and are dropped along with the
    // owner's.
    std::erase_if(forms, [this](const QPointer<QWidget>& f) { return !f || f == owner_; });
}

bool TNoActive::eventFilter(QObject* watched, QEvent* event) {
    // Shown: the native window exists and is not mapped yet.
    if (watched == owner_ && event->type() == QEvent::Show) platform::x11::KeepFocusAwayUnderXwayland(*owner_);
    return false;
}

void TNoActive::SetRecorder(std::shared_ptr<platform::ActiveWindowRecorder> recorder) {
    SharedState& shared = Shared();
    // Unhooks the old recorder, which someone else may still hold and which would otherwise go on
    // calling back.
    if (shared.recorder) shared.recorder->Watch(nullptr);
    shared.recorder = std::move(recorder);
    if (!shared.recorder) return;
    shared.recorder->Watch([] { RecordForeground(); });
    RecordForeground();
}

platform::ActiveWindowRecorder* TNoActive::Recorder() { return Shared().recorder.get(); }

void TNoActive::RecordForeground() {
    SharedState& shared = Shared();
    if (!shared.recorder) return;
    std::vector<unsigned long> own;
    for (const auto& form : shared.forms) {
        // winId would create the native window of a form that has none yet, so only created ones
        // are asked.
        if (form && form->testAttribute(Qt::WA_WState_Created)) own.push_back(form->winId());
    }
    shared.recorder->SetOwnWindows(std::move(own));
    shared.recorder->Record();
}

void TNoActive::RestoreForeground() {
    if (IsDisabled) return;
    SharedState& shared = Shared();
    // Without a desktop of other programs' windows (offscreen) there is nothing to hand back
    // and nothing to stay above.
    if (!shared.recorder) return;
    shared.recorder->Restore();
    // Raised last to first, the window registered first ends on top. This follows Restore because
    // activating the other program may lift it above ours.
    for (auto it = shared.forms.rbegin(); it != shared.forms.rend(); ++it) {
        if (*it && (*it)->isVisible()) (*it)->raise();
    }
}

} // namespace scribo::forms
