#pragma once

#include "platform/Timer.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace scribo::platform::fake {

// A deterministic event loop for tests: time stands still until Advance moves it, and then every
// timer that falls due fires in order of its due time (ties in the order they were started), each
// seeing NowMs() equal to its own due time. Handlers may start, stop or destroy timers freely.
class ManualClock : public EventLoop {
public:
    ManualClock();
    ~ManualClock() override;

    std::unique_ptr<Timer> CreateTimer() override;
    std::int64_t NowMs() const override { return now_; }
    void Post(std::function<void()> task) override;
    void ProcessEvents() override;

    // Moves time forward by ms, firing due timers and running posted tasks on the way.
    void Advance(std::int64_t ms);
    // Advances to the next due timer (if any) and fires it; returns false when nothing is armed.
    bool AdvanceToNextTimer();
    int ActiveTimerCount() const;

private:
    class ManualTimer;
    friend class ManualTimer;

    ManualTimer* NextDue(std::int64_t limit) const;
    void RunPosted();

    std::int64_t now_ = 0;
    std::uint64_t sequence_ = 0;
    std::vector<ManualTimer*> timers_;
    std::mutex postedMutex_;
    std::deque<std::function<void()>> posted_;
    // Shared with every timer so a timer that outlives the clock does not touch freed memory.
    std::shared_ptr<bool> alive_;
};

} // namespace scribo::platform::fake
