#pragma once

#include "platform/Timer.h"

#include <coroutine>
#include <memory>

namespace scribo {

// The pauses a tablet needs between its requests: while it gets ready, and between a request and
// its answer. Each pause is a step of a timer of the user-interface thread's event loop, so the
// thread goes on with its events meanwhile; a device that answers at once (one that lives in this
// program) is asked without pausing.
//
//     co_await pacer.Pause(100);   // inside a Paced step
class Pacer {
public:
    explicit Pacer(platform::EventLoop& loop);
    Pacer(const Pacer&) = delete;
    Pacer& operator=(const Pacer&) = delete;

    // True: pauses end at once, without giving the thread back.
    void SkipPauses(bool skip) { skip_ = skip; }
    bool SkipsPauses() const { return skip_; }

    class [[nodiscard]] Wait {
    public:
        bool await_ready() const noexcept { return pacer_.skip_ || ms_ <= 0; }
        void await_suspend(std::coroutine_handle<> step) { pacer_.Arm(ms_, step); }
        void await_resume() const noexcept {}

    private:
        friend class Pacer;
        Wait(Pacer& pacer, int ms) : pacer_(pacer), ms_(ms) {}
        Pacer& pacer_;
        int ms_;
    };

    Wait Pause(int ms) { return Wait(*this, ms); }
    // Forgets the pause in progress: its step is never resumed (its owner destroys it).
    void Cancel();
    bool Pausing() const { return timer_->IsActive(); }

private:
    void Arm(int ms, std::coroutine_handle<> step);

    std::unique_ptr<platform::Timer> timer_;
    bool skip_ = false;
};

} // namespace scribo
