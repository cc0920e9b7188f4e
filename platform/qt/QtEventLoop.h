#pragma once

#include "platform/Timer.h"

#include <memory>

class QObject;

namespace scribo::platform::qt {

// The event loop of a running QCoreApplication: QTimer timers, tasks queued to the thread that
// created the loop (the user-interface thread), and QCoreApplication::processEvents.
class QtEventLoop : public EventLoop {
public:
    QtEventLoop();
    ~QtEventLoop() override;

    std::unique_ptr<Timer> CreateTimer() override;
    std::int64_t NowMs() const override;
    void Post(std::function<void()> task) override;
    void ProcessEvents() override;

private:
    // Posted tasks and timers belong to this object; destroying it drops what is still queued.
    std::unique_ptr<QObject> context_;
};

} // namespace scribo::platform::qt
