#pragma once

#include <cstdint>

namespace scribo {

// One stored pen sample. Points also travel packed into one 32-bit value, X in the low half and Y
// in the high half; arrays of them are the engine's wire format, so the layout is fixed.
struct TPenPoint {
    std::int16_t X = 0;
    std::int16_t Y = 0;

    constexpr std::uint32_t Packed() const {
        return static_cast<std::uint16_t>(X) | (static_cast<std::uint32_t>(static_cast<std::uint16_t>(Y)) << 16);
    }

    static constexpr TPenPoint FromPacked(std::uint32_t packed) {
        return {static_cast<std::int16_t>(packed & 0xFFFF), static_cast<std::int16_t>(packed >> 16)};
    }

    friend constexpr bool operator==(TPenPoint, TPenPoint) = default;
};

static_assert(sizeof(TPenPoint) == 4);

constexpr std::uint32_t PackPoint(int x, int y) {
    return TPenPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}.Packed();
}

// Stored after the last point of every stroke.
inline constexpr TPenPoint kEndOfStroke{-1, 0};
// Appended to a character's point array.
inline constexpr TPenPoint kEndOfCharacter{-1, -1};

static_assert(kEndOfStroke.Packed() == 0x0000FFFF);
static_assert(kEndOfCharacter.Packed() == 0xFFFFFFFF);

} // namespace scribo
