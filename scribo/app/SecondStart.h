#pragma once

#include "platform/messagechannel/MessageWindow.h"

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace scribo::app {

// Starting Scribo while it runs brings the running copy forward instead of doing nothing
// visible: the second start asks it, through the message channel, to show its writing pad or
// candidate window, and ends.

// The running copy's end: listens under Scribo's caption and calls onShow whenever another
// start asks. Without a runtime folder it listens to nobody, which the log says.
class ShowRequests : public QObject {
public:
    explicit ShowRequests(std::function<void()> onShow);
    ~ShowRequests() override;

private:
    platform::messagechannel::MessageWindow window_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> onShow_;
};

// The second start's end: true when the running copy was asked (it may still be starting and
// not listen yet).
bool AskRunningCopyToShow();

} // namespace scribo::app
