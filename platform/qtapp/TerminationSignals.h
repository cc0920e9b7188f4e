#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace scribo::platform::qt {

// SIGTERM, SIGINT and SIGHUP end a program the way its own exit command does, on its event loop,
// so that whatever it lent the desktop (keys above all) is given back. From the object's making
// on, the signals are caught; QuitOn, once the application object exists, makes them call quit
// (a signal that came before is answered then). One object per program.
class TerminationSignals {
public:
    TerminationSignals();
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // quit runs on the event loop of the thread that calls this, once per signal that arrives.
    void QuitOn(std::function<void()> quit);

private:
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace scribo::platform::qt
