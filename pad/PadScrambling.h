#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace scribo::padscrambling {

// The 08F2:6370 tablet scrambles the first six bytes of every input report with a mask derived
// from the last seed the host sent. The constants are the firmware's; the simulator uses the same
// ones, so a change here changes both ends.
inline constexpr std::uint8_t kMaskRuleByte = 0x5A;
inline constexpr std::array<std::uint8_t, 6> kPositionMasks{0xA5, 0x3C, 0x96, 0x69, 0x17, 0xC3};

// The seed's two four-bit halves exchanged, then combined with the rule byte.
constexpr std::uint8_t MaskFromSeed(std::uint8_t seed) {
    const auto swapped = static_cast<std::uint8_t>((seed << 4) | (seed >> 4));
    return static_cast<std::uint8_t>(swapped ^ kMaskRuleByte);
}

// Exclusive-or is its own inverse: the same call scrambles and unscrambles in place.
inline void Scramble(std::span<std::uint8_t> bytes, std::uint8_t mask) {
    for (std::size_t i = 0; i < kPositionMasks.size() && i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(bytes[i] ^ (mask & kPositionMasks[i]));
}

} // namespace scribo::padscrambling
