/*
 * Integer points, sizes and rectangles as plain values compared field by field.
 */
#pragma once

#include <algorithm>

namespace scribo::platform {

struct Point {
    int X = 0;
    int Y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int Width = 0;
    int Height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Right and Bottom lie just outside the rectangle, as in a window-system rectangle, so that
// Width() = Right - Left.
struct Rect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    static constexpr Rect FromSize(int left, int top, int width, int height) {
        return {left, top, left + width, top + height};
    }
    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    // Shared edges count as inside, so a rectangle contains itself.
    constexpr bool Contains(const Rect& r) const {
        return r.Left >= Left && r.Top >= Top && r.Right <= Right && r.Bottom <= Bottom;
    }
    // Rectangles that do not meet give an inverted result, not a zero one: spans 0 to 10 and 20 to
    // 30 yield Left 20, Right 10 and a Width() of -10. Check IsEmpty(), which covers this case,
    // before using the size.
    constexpr Rect Intersected(const Rect& r) const {
        return {std::max(Left, r.Left), std::max(Top, r.Top), std::min(Right, r.Right), std::min(Bottom, r.Bottom)};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace scribo::platform
