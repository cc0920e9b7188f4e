#pragma once

#include <algorithm>
#include <cstdint>

namespace scribo {

// Writing-area units (0 .. 1024 across the screen) to screen pixels along an axis of the given
// extent. Computed in 64 bits and kept far inside int: a point from outside the writing area must
// neither overflow the product nor the rectangle arithmetic done with the result.
inline int AreaToScreen(int units, int extent) {
    constexpr std::int64_t kAreaUnits = 1024;
    constexpr std::int64_t kLimit = 1 << 24;
    return static_cast<int>(std::clamp(std::int64_t{units} * extent / kAreaUnits, -kLimit, kLimit));
}

} // namespace scribo
