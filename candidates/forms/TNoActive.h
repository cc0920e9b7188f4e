#pragma once

#include "platform/ActiveWindowRecorder.h"

#include <QObject>
#include <QWidget>

#include <memory>

namespace scribo::forms {

// Keeps a window from ever taking the keyboard focus from the application the user writes into.
// The window is made one that the window system never focuses; as a second line of defence all
// instances share one record of the active window (never ours), kept up to date whenever the
// desktop tells that the active window changed, and after every left click in our program, or
// whenever it becomes active, the recorded window is activated again and our windows are lifted
// back above all others.
class TNoActive : public QObject {
public:
    // Owner is the window to keep non-activating; TopMost puts it above all others as well.
    explicit TNoActive(QWidget* owner, bool TopMost = false);
    ~TNoActive() override;

    // One switch for all instances: when true the focus is no longer handed back.
    static inline bool IsDisabled = false;

    // The recorder of the desktop (none on a platform without windows of other programs); it is
    // watched from now on, and tells when to record again.
    static void SetRecorder(std::shared_ptr<platform::ActiveWindowRecorder> recorder);
    static platform::ActiveWindowRecorder* Recorder();
    static void RecordForeground();
    static void RestoreForeground();

    bool TopMost() const { return topMost_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* owner_;
    bool topMost_;
};

} // namespace scribo::forms
