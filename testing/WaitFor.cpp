/*
 * Polls a condition and tests it before the clock, so one that already holds succeeds even with a
 * zero limit, and the last pause is followed by a final test.
 */
#include "testing/WaitFor.h"

#include <thread>

namespace scribo::testing {

bool WaitFor(const std::function<bool()>& done, const std::function<void()>& step, std::chrono::milliseconds limit,
             std::chrono::milliseconds pause) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        if (step) step();
        std::this_thread::sleep_for(pause);
    }
    return true;
}

} // namespace scribo::testing
