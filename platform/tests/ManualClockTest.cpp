/*
 * Pins the rules of the simulated clock that other tests drive by hand. Time moves when a test
 * advances it, and timers falling due on the way fire in due order, each seeing its own due time
 * as the current time. Tasks wait for the loop to be pumped, and handlers may change timers freely
 * while they run.
 */
#include "platform/fake/ManualClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using scribo::platform::Timer;
using scribo::platform::fake::ManualClock;

TEST(ManualClock, FiresDueTimersInDueOrderAndRepeats) {
    ManualClock clock;
    std::vector<std::string> log;
    auto slow = clock.CreateTimer();
    auto fast = clock.CreateTimer();
    slow->SetHandler([&] { log.push_back("slow@" + std::to_string(clock.NowMs())); });
    fast->SetHandler([&] { log.push_back("fast@" + std::to_string(clock.NowMs())); });
    slow->Start(300);
    fast->Start(200);

    clock.Advance(199);
    EXPECT_TRUE(log.empty());
    clock.Advance(401); // to 600
    // Both are due at 600; slow, which was re-armed at 300 and fast only at 400, goes first.
    EXPECT_EQ(log, (std::vector<std::string>{"fast@200", "slow@300", "fast@400", "slow@600", "fast@600"}));
    EXPECT_EQ(clock.NowMs(), 600);
}

TEST(ManualClock, RestartPushesTheDeadlineAndStopCancels) {
    ManualClock clock;
    int fired = 0;
    auto t = clock.CreateTimer();
    t->SetHandler([&] { ++fired; });
    t->Start(600);
    clock.Advance(500);
    // The due time moves from 600 to 1100, so nothing fires by 1000 and one tick comes at 1100.
    t->Start(600); // a new pen-up restarts the countdown
    clock.Advance(500);
    EXPECT_EQ(fired, 0);
    clock.Advance(100);
    EXPECT_EQ(fired, 1);
    t->Stop();
    clock.Advance(10000);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(clock.ActiveTimerCount(), 0);
}

TEST(ManualClock, HandlersMayStartStopAndDestroyTimers) {
    ManualClock clock;
    std::vector<std::string> log;
    auto second = clock.CreateTimer();
    std::unique_ptr<Timer> first = clock.CreateTimer();
    second->SetHandler([&] {
        log.push_back("second@" + std::to_string(clock.NowMs()));
        second->Stop();
    });
    first->SetHandler([&] {
        log.push_back("first@" + std::to_string(clock.NowMs()));
        // Started at 100, so due at 150, well before the 1000 this Advance goes to.
        second->Start(50); // due inside the same Advance
        first.reset();     // a timer may destroy itself from its own handler
    });
    first->Start(100);
    clock.Advance(1000);
    EXPECT_EQ(log, (std::vector<std::string>{"first@100", "second@150"}));
    // One timer has stopped itself and the other is gone, so there is nothing to advance to.
    EXPECT_FALSE(clock.AdvanceToNextTimer());
}

TEST(ManualClock, PostedTasksRunOnProcessEvents) {
    ManualClock clock;
    int ran = 0;
    clock.Post([&] {
        ++ran;
        clock.Post([&] { ++ran; }); // posting from a task is fine
    });
    EXPECT_EQ(ran, 0);
    clock.ProcessEvents();
    // One call runs both, the second having been queued while the first ran.
    EXPECT_EQ(ran, 2);
}

TEST(ManualClock, TimerOutlivingClockIsHarmless) {
    std::unique_ptr<Timer> t;
    {
        ManualClock clock;
        t = clock.CreateTimer();
        t->Start(10);
    }
    // Destroying a timer that was still running must not reach back into the dead clock.
    t.reset();
}
