#pragma once

#include "platform/Timer.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace scribo {

// Plays key events and the pauses between them in order without holding up the event loop: a
// step runs as soon as every step before it has run, pauses and waits take their time on a
// timer while the program goes on drawing and receiving. What is added while earlier steps are
// still waiting queues behind them, so a second text never overtakes the first.
class KeyEventQueue {
public:
    explicit KeyEventQueue(platform::EventLoop& loop);
    ~KeyEventQueue();
    KeyEventQueue(const KeyEventQueue&) = delete;
    KeyEventQueue& operator=(const KeyEventQueue&) = delete;

    void Add(std::function<void()> action);
    void AddPause(int ms);
    // Holds the queue until done() is true, checked every few milliseconds, or timeoutMs passed.
    void AddWait(std::function<bool()> done, int timeoutMs);
    // Runs expand() when its turn comes; whatever expand() adds runs next, ahead of the steps
    // queued behind it. For a step that decides only then what follows it (a fallback).
    void AddExpanding(std::function<void()> expand);

    // Nothing queued and nothing waiting.
    bool Idle() const;

    static constexpr int kWaitPollMs = 5;

private:
    struct Step {
        std::function<void()> action;
        std::function<bool()> done;
        int ms = 0;
        bool expands = false;
    };

    void Append(Step step);
    void Run();
    void OnTimer();

    platform::EventLoop& loop_;
    std::unique_ptr<platform::Timer> timer_;
    std::deque<Step> steps_;
    std::function<bool()> waitingFor_;
    std::int64_t deadline_ = 0;
    bool running_ = false;
    // While an expanding step runs: where the next added step goes.
    std::optional<std::size_t> insertAt_;
};

} // namespace scribo
