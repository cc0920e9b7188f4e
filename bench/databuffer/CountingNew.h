#pragma once

#include <cstdint>

namespace scribo::bench {

// Heap allocations made through operator new since the program started.
std::uint64_t AllocationCount();

} // namespace scribo::bench
