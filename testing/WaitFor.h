#pragma once

#include <chrono>
#include <functional>

namespace scribo::testing {

// The one wait of the tests: runs step (which should poll the world without blocking: process Qt
// events, read a pipe) until done() holds or the real-time limit passes, pausing between rounds.
// It waits for another process or the X server, never for a timer of ours: those run on
// platform::fake::ManualClock. done()'s last answer.
bool WaitFor(const std::function<bool()>& done, const std::function<void()>& step = {},
             std::chrono::milliseconds limit = std::chrono::seconds(10),
             std::chrono::milliseconds pause = std::chrono::milliseconds(2));

} // namespace scribo::testing
