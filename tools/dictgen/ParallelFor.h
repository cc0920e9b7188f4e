#pragma once

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace scribo::dictgen {

// Calls work(i) for every i in 0..count-1 on up to `threads` threads. Each call must write only
// its own result slot, so the outcome does not depend on the number of threads or on timing.
template <typename Work> void ParallelFor(std::size_t count, int threads, Work work) {
    std::atomic<std::size_t> next{0};
    auto run = [&] {
        for (std::size_t i = next++; i < count; i = next++) work(i);
    };
    std::vector<std::jthread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(run);
    run();
}

} // namespace scribo::dictgen
