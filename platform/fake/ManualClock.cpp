/*
 * Runs timers and posted tasks on a time that stands still until Advance moves it. Timers enter
 * and leave the clock's list by themselves, and NextDue picks the earliest from it. Advance steps
 * now_ from one due time to the next, running posted tasks before the first timer and after each
 * one. Only the posted queue is behind a mutex; the timer list and the time are not.
 */
#include "platform/fake/ManualClock.h"

#include <algorithm>

namespace scribo::platform::fake {

class ManualClock::ManualTimer : public Timer {
public:
    explicit ManualTimer(ManualClock& clock) : clock_(clock), clockAlive_(clock.alive_) {
        clock_.timers_.push_back(this);
    }
    ~ManualTimer() override {
        if (*clockAlive_) {
            auto& list = clock_.timers_;
            list.erase(std::remove(list.begin(), list.end(), this), list.end());
        }
    }

    void Start(int intervalMs) override {
        // At least 1 ms: with 0, Expire would leave due_ where it was and the loop in Advance
        // would pick the same timer forever.
        interval_ = std::max(intervalMs, 1);
        active_ = true;
        due_ = clock_.now_ + interval_;
        order_ = ++clock_.sequence_;
    }
    void Stop() override { active_ = false; }
    bool IsActive() const override { return active_; }
    int Interval() const override { return interval_; }

    void Expire() {
        // Re-arm before firing, as a window timer does, so the handler may stop or restart it.
        due_ += interval_;
        // The new number puts a repeating timer behind others due at the same moment: with A (10
        // ms) and then B (20 ms) started at 0, B fires before A at 20.
        order_ = ++clock_.sequence_;
        Fire();
    }

    std::int64_t due_ = 0;
    std::uint64_t order_ = 0;
    bool active_ = false;

private:
    ManualClock& clock_;
    std::shared_ptr<bool> clockAlive_;
    int interval_ = 0;
};

ManualClock::ManualClock() : alive_(std::make_shared<bool>(true)) {}

ManualClock::~ManualClock() { *alive_ = false; }

std::unique_ptr<Timer> ManualClock::CreateTimer() { return std::make_unique<ManualTimer>(*this); }

void ManualClock::Post(std::function<void()> task) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(task));
}

void ManualClock::RunPosted() {
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(postedMutex_);
            if (posted_.empty()) return;
            task = std::move(posted_.front());
            posted_.pop_front();
        }
        // Runs with the lock released, so the task may itself call Post; what it posts runs in
        // this same pass.
        RunGuarded("posted task", task);
    }
}

void ManualClock::ProcessEvents() {
    RunPosted();
    while (ManualTimer* t = NextDue(now_)) t->Expire();
}

ManualClock::ManualTimer* ManualClock::NextDue(std::int64_t limit) const {
    ManualTimer* best = nullptr;
    for (ManualTimer* t : timers_) {
        if (!t->active_ || t->due_ > limit) continue;
        if (!best || t->due_ < best->due_ || (t->due_ == best->due_ && t->order_ < best->order_)) best = t;
    }
    return best;
}

void ManualClock::Advance(std::int64_t ms) {
    // A negative ms counts as 0.
    const std::int64_t target = now_ + std::max<std::int64_t>(ms, 0);
    RunPosted();
    // Timers are looked up afresh after every firing: a handler may have changed the set.
    while (ManualTimer* t = NextDue(target)) {
        now_ = std::max(now_, t->due_);
        t->Expire();
        RunPosted();
    }
    now_ = target;
}

bool ManualClock::AdvanceToNextTimer() {
    ManualTimer* next = NextDue(INT64_MAX);
    if (!next) return false;
    Advance(next->due_ - now_);
    return true;
}

int ManualClock::ActiveTimerCount() const {
    return static_cast<int>(std::count_if(timers_.begin(), timers_.end(), [](auto* t) { return t->active_; }));
}

} // namespace scribo::platform::fake
