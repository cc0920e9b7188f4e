/*
 * Exercises the Qt-backed event loop on the real clock: timers that repeat, stop, destroy
 * themselves or outlive the loop, and tasks posted from this thread or another. Handlers and tasks
 * run while a test pumps the loop, either by ProcessEvents directly or through SpinUntil. As time
 * is real, the timer tests wait for a count and then pump a little longer to show that no further
 * tick comes.
 */
#include "platform/qt/QtEventLoop.h"

#include "testing/OffscreenApp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace scribo::platform::qt {
namespace {

// Runs the Qt event loop until done() holds or a generous deadline passes.
template <typename Done> bool SpinUntil(QtEventLoop& loop, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        // Checked after done(), so a condition that already holds succeeds without one pump, and a
        // hang ends as a failed assertion.
        if (std::chrono::steady_clock::now() > deadline) return false;
        loop.ProcessEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(QtEventLoop, TimerRepeatsUntilStopped) {
    QtEventLoop loop;
    auto timer = loop.CreateTimer();
    int fired = 0;
    timer->SetHandler([&] {
        // Stopping from inside the handler must also hold back the repeat that would follow.
        if (++fired == 3) timer->Stop();
    });
    timer->Start(2);
    EXPECT_TRUE(timer->IsActive());
    EXPECT_EQ(timer->Interval(), 2);
    ASSERT_TRUE(SpinUntil(loop, [&] { return fired == 3; }));
    EXPECT_FALSE(timer->IsActive());
    // Ten more intervals of 2 ms, enough for a timer still running to push fired past 3.
    const auto until = loop.NowMs() + 20;
    SpinUntil(loop, [&] { return loop.NowMs() >= until; });
    EXPECT_EQ(fired, 3);
}

TEST(QtEventLoop, HandlerMayDestroyItsOwnTimer) {
    QtEventLoop loop;
    auto timer = loop.CreateTimer();
    int fired = 0;
    timer->SetHandler([&] {
        ++fired;
        // The timer goes while its handler is still on the stack, so whoever called the handler
        // must not touch the timer afterwards.
        timer.reset();
    });
    timer->Start(1);
    ASSERT_TRUE(SpinUntil(loop, [&] { return fired == 1; }));
    const auto until = loop.NowMs() + 10;
    SpinUntil(loop, [&] { return loop.NowMs() >= until; });
    EXPECT_EQ(fired, 1);
}

TEST(QtEventLoop, TimerMayOutliveItsLoop) {
    auto loop = std::make_unique<QtEventLoop>();
    auto timer = loop->CreateTimer();
    timer->Start(1);
    loop.reset();
    // Losing the loop deactivates the timer; Start and Stop must stay callable without reaching
    // for it.
    EXPECT_FALSE(timer->IsActive());
    timer->Start(5);
    timer->Stop();
}

TEST(QtEventLoop, TaskPostedFromAnotherThreadRunsOnTheLoopThread) {
    QtEventLoop loop;
    std::thread::id ranOn;
    std::thread poster([&] { loop.Post([&] { ranOn = std::this_thread::get_id(); }); });
    // The join guarantees that the task is queued before ranOn is read.
    poster.join();
    EXPECT_EQ(ranOn, std::thread::id()); // nothing runs before the loop does
    loop.ProcessEvents();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(QtEventLoop, PostedTasksRunInOrder) {
    QtEventLoop loop;
    std::string order;
    loop.Post([&] { order += 'a'; });
    loop.Post([&] { order += 'b'; });
    loop.ProcessEvents();
    EXPECT_EQ(order, "ab");
}

TEST(QtEventLoop, AFailingTaskDoesNotStopTheOthers) {
    QtEventLoop loop;
    std::string order;
    loop.Post([&] { order += 'a'; });
    loop.Post([] { throw std::runtime_error("task failed"); });
    loop.Post([&] { order += 'b'; });
    EXPECT_NO_THROW(loop.ProcessEvents());
    EXPECT_EQ(order, "ab");
}

} // namespace
} // namespace scribo::platform::qt
