#pragma once

namespace scribo {

// A rectangle in writing-area units, bounds included.
struct TBox {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    friend constexpr bool operator==(const TBox&, const TBox&) = default;
};

// One virtual key: where it is printed and the command code a tap on it raises.
struct TRegion {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Code = 0;

    constexpr bool Contains(const TBox& box) const {
        return box.Left >= Left && box.Top >= Top && box.Right <= Right && box.Bottom <= Bottom;
    }
    constexpr bool ContainsPoint(int x, int y) const { return x >= Left && x <= Right && y >= Top && y <= Bottom; }

    friend constexpr bool operator==(const TRegion&, const TRegion&) = default;
};

} // namespace scribo
