/*
 * Plays queued steps in turn: Append hands each to Run, which empties the deque until a pause or
 * an unmet wait starts the single timer. OnTimer ends that wait and resumes Run, so an active
 * timer means a held queue.
 */
#include "output/KeyEventQueue.h"

#include "platform/Log.h"

#include <exception>

namespace scribo {

KeyEventQueue::KeyEventQueue(platform::EventLoop& loop) : loop_(loop), timer_(loop.CreateTimer()) {
    timer_->SetHandler([this] { OnTimer(); });
}

KeyEventQueue::~KeyEventQueue() = default;

void KeyEventQueue::Add(std::function<void()> action) { Append({std::move(action), {}, 0}); }

void KeyEventQueue::AddPause(int ms) { Append({{}, {}, ms}); }

void KeyEventQueue::AddWait(std::function<bool()> done, int timeoutMs) { Append({{}, std::move(done), timeoutMs}); }

void KeyEventQueue::AddExpanding(std::function<void()> expand) { Append({std::move(expand), {}, 0, true}); }

bool KeyEventQueue::Idle() const { return steps_.empty() && !timer_->IsActive(); }

void KeyEventQueue::Append(Step step) {
    // Steps an expanding action adds land at 0, 1, 2, in their own order ahead of the older ones.
    if (insertAt_)
        steps_.insert(steps_.begin() + static_cast<std::ptrdiff_t>((*insertAt_)++), std::move(step));
    else
        steps_.push_back(std::move(step));
    Run();
}

// Runs steps until one has to wait. Re-entered from a step (an action that queues more) it
// returns at once: the outer call goes on with what was added.
void KeyEventQueue::Run() {
    if (running_ || timer_->IsActive()) return;
    running_ = true;
    while (!steps_.empty()) {
        // Removed before it runs, so that index 0 is the place right behind it.
        Step step = std::move(steps_.front());
        steps_.pop_front();
        if (step.action) {
            if (step.expands) insertAt_ = 0;
            // An escaping exception would leave running_ set, and later calls of Run would return
            // at once.
            try {
                step.action();
            } catch (const std::exception& e) {
                platform::LogError("output", e.what());
            }
            insertAt_.reset();
        } else if (step.done) {
            if (step.done()) continue;
            waitingFor_ = std::move(step.done);
            deadline_ = loop_.NowMs() + step.ms;
            timer_->Start(kWaitPollMs);
            break;
        } else if (step.ms > 0) {
            timer_->Start(step.ms);
            break;
        }
    }
    running_ = false;
}

void KeyEventQueue::OnTimer() {
    if (waitingFor_) {
        // The deadline is checked only on ticks: a 12 ms limit ends on the third, at about 15 ms.
        if (!waitingFor_() && loop_.NowMs() < deadline_) return;
        waitingFor_ = nullptr;
    }
    // Must precede Run, which does nothing while the timer is active.
    timer_->Stop();
    Run();
}

} // namespace scribo
