#pragma once

#include "platform/EventGuard.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace scribo::platform {

// A repeating timer in the manner of a window timer: once started it fires every interval until
// stopped. Handlers run on the user-interface thread; a handler may stop or restart its own timer,
// start others, or destroy timers (including its own, as long as it touches nothing afterwards).
class Timer {
public:
    using Handler = std::function<void()>;

    virtual ~Timer() = default;

    // Starts the countdown afresh, also when the timer is already running.
    virtual void Start(int intervalMs) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
    virtual int Interval() const = 0;

    void SetHandler(Handler handler) { handler_ = std::move(handler); }

protected:
    // The handler is copied first so that it may replace itself while running. What it throws
    // is reported and goes no further: the timer and the loop carry on.
    void Fire() {
        if (handler_) {
            Handler h = handler_;
            RunGuarded("timer", h);
        }
    }

private:
    Handler handler_;
};

// The user-interface thread's event loop as the logic sees it: timers, the time, and a way for
// other threads to hand work over.
class EventLoop {
public:
    virtual ~EventLoop() = default;

    virtual std::unique_ptr<Timer> CreateTimer() = 0;

    // Milliseconds on a monotonic clock; only differences mean anything.
    virtual std::int64_t NowMs() const = 0;

    // Queues a task to run on the user-interface thread. Safe to call from any thread.
    virtual void Post(std::function<void()> task) = 0;

    // Runs what is due now (posted tasks, expired timers) and returns; used where a caller must
    // wait for something while the user interface stays alive.
    virtual void ProcessEvents() = 0;
};

} // namespace scribo::platform
