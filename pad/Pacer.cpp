#include "pad/Pacer.h"

namespace scribo {

Pacer::Pacer(platform::EventLoop& loop) : timer_(loop.CreateTimer()) {}

void Pacer::Arm(int ms, std::coroutine_handle<> step) {
    // One pause at a time: a step waits for its pause before it asks anything else. The timer
    // copies its handler before it runs it, so the resumed step may arm the next pause.
    timer_->SetHandler([this, step] {
        timer_->Stop();
        step.resume();
    });
    timer_->Start(ms);
}

void Pacer::Cancel() {
    timer_->Stop();
    timer_->SetHandler(nullptr);
}

} // namespace scribo
