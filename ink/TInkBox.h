#pragma once

#include <algorithm>
#include <cstdint>

namespace scribo {

// A bounding box in writing-area units, inclusive coordinates.
struct TInkBox {
    std::int16_t Left = kEmptyLow;
    std::int16_t Top = kEmptyLow;
    std::int16_t Right = kEmptyHigh;
    std::int16_t Bottom = kEmptyHigh;

    // A box that includes nothing yet: any point widens it to exactly that point.
    static constexpr std::int16_t kEmptyLow = 32760;
    static constexpr std::int16_t kEmptyHigh = -1;
    static constexpr TInkBox Empty() { return {}; }

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }

    constexpr void Include(int x, int y) {
        Left = static_cast<std::int16_t>(std::min<int>(Left, x));
        Top = static_cast<std::int16_t>(std::min<int>(Top, y));
        Right = static_cast<std::int16_t>(std::max<int>(Right, x));
        Bottom = static_cast<std::int16_t>(std::max<int>(Bottom, y));
    }

    constexpr TInkBox United(const TInkBox& other) const {
        return {std::min(Left, other.Left), std::min(Top, other.Top), std::max(Right, other.Right),
                std::max(Bottom, other.Bottom)};
    }

    friend constexpr bool operator==(const TInkBox&, const TInkBox&) = default;
};

} // namespace scribo
