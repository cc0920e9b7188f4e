#pragma once

#include <array>
#include <cstdint>

namespace glyphex {

// Fixed tables of the fine stage, so that lengths, angles and point costs need neither square
// roots nor trigonometry.

// Angle in degrees for the ratio r / 100, r = 0..99 (callers clamp r).
inline constexpr std::array<std::int32_t, 100> kAtan = {
    0,  2,  2,  3,  3,  4,  5,  5,  6,  6,  7,  7,  8,  8,  9,  10, 10, 11, 11, 12, 12, 13, 13, 14, 15,
    15, 16, 16, 17, 17, 18, 18, 19, 19, 20, 20, 21, 21, 22, 22, 23, 23, 24, 24, 25, 25, 26, 26, 27, 27,
    28, 28, 28, 29, 29, 30, 30, 31, 31, 31, 32, 32, 33, 33, 34, 34, 34, 35, 35, 35, 36, 36, 37, 37, 37,
    38, 38, 38, 39, 39, 40, 40, 40, 41, 41, 41, 42, 42, 42, 42, 43, 43, 43, 44, 44, 44, 45, 45, 45, 45,
};

// 10000 / cos k degrees, rounded, k = 0..45.
inline constexpr std::array<std::int32_t, 46> kSec = {
    10000, 10002, 10006, 10014, 10024, 10038, 10055, 10075, 10098, 10125, 10154, 10187, 10223, 10263, 10306, 10353,
    10403, 10457, 10515, 10576, 10642, 10711, 10785, 10864, 10946, 11034, 11126, 11223, 11326, 11434, 11547, 11666,
    11792, 11924, 12062, 12208, 12361, 12521, 12690, 12868, 13054, 13250, 13456, 13673, 13902, 14142,
};

inline std::int32_t AtanOfRatio(std::int32_t numerator, std::int32_t denominator) {
    const std::int32_t r = numerator * 100 / denominator;
    return kAtan[r > 99 ? 99 : r];
}

namespace detail {
constexpr std::int64_t ISqrt(std::int64_t n) {
    std::int64_t x = 0, bit = std::int64_t{1} << 40;
    while (bit > n) bit >>= 2;
    while (bit != 0) {
        if (n >= x + bit) {
            n -= x + bit;
            x = (x >> 1) + bit;
        } else {
            x >>= 1;
        }
        bit >>= 2;
    }
    return x;
}

constexpr std::array<std::int32_t, 64 * 64> MakeCostTable() {
    std::array<std::int32_t, 64 * 64> s{};
    for (int a = 0; a < 64; ++a) {
        for (int b = 0; b < 64; ++b) {
            s[a * 64 + b] = static_cast<std::int32_t>(ISqrt(1000000LL * (1 + a * a + b * b)));
        }
    }
    return s;
}
} // namespace detail

// Cost of matching two points |dx| = a, |dy| = b apart: floor(1000 x sqrt(1 + a^2 + b^2)).
inline constexpr std::array<std::int32_t, 64 * 64> kCost = detail::MakeCostTable();
inline constexpr std::int32_t kMaxCost = 89101;

} // namespace glyphex
