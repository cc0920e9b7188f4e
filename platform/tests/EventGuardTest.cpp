/*
 * Checks that whatever a timer handler or a posted task throws reaches the error reporter while
 * the loop carries on. A manual clock drives the handlers, and a scoped recorder keeps every
 * message with its flag, so that a single comparison covers content and order.
 */
#include "platform/EventGuard.h"
#include "platform/Exception.h"
#include "platform/fake/ManualClock.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace scribo::platform {
namespace {

// The reporter captures this object, so the destructor must unset it before errors is gone.
struct Reported {
    Reported() {
        SetEventErrorReporter([this](const std::string& m, bool system) { errors.emplace_back(m, system); });
    }
    ~Reported() { SetEventErrorReporter(nullptr); }
    std::vector<std::pair<std::string, bool>> errors;
};

// Whatever a handler throws is reported and the loop goes on: the timer keeps repeating and the
// other timers and tasks still run.
TEST(EventGuard, NothingThrownInAHandlerLeavesTheLoop) {
    Reported reported;
    fake::ManualClock clock;
    int ticks = 0, otherTicks = 0, tasks = 0;
    auto failing = clock.CreateTimer();
    failing->SetHandler([&] {
        ++ticks;
        if (ticks == 1) throw Exception("数据定义文件格式错误");
        if (ticks == 2) throw std::out_of_range("List index out of bounds (34000)");
        // Not a std::exception, so there is no message to take and a fixed text is reported.
        throw 42;
    });
    auto other = clock.CreateTimer();
    other->SetHandler([&] { ++otherTicks; });
    failing->Start(10);
    other->Start(10);
    clock.Post([] { throw std::runtime_error("posted"); });
    clock.Post([&] { ++tasks; });
    EXPECT_NO_THROW(clock.Advance(30));
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(otherTicks, 3);
    EXPECT_EQ(tasks, 1);
    // The task's error comes first, ahead of the timers due at 10; the rest follow from the ticks
    // at 10, 20 and 30. Of the types thrown here, only Exception sets the flag.
    const std::vector<std::pair<std::string, bool>> expected{{"posted", false},
                                                             {"数据定义文件格式错误", true},
                                                             {"List index out of bounds (34000)", false},
                                                             {"unknown error", false}};
    EXPECT_EQ(reported.errors, expected);
}

TEST(EventGuard, AFailingReporterIsSwallowedToo) {
    SetEventErrorReporter([](const std::string&, bool) { throw std::runtime_error("no display"); });
    // Two failures in a row: the task throws, then the reporter told of it throws as well.
    EXPECT_NO_THROW(RunGuarded("test", [] { throw Exception("x"); }));
    SetEventErrorReporter(nullptr);
}

} // namespace
} // namespace scribo::platform
