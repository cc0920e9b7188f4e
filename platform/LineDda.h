#pragma once

#include "platform/Geometry.h"

#include <cstdlib>

namespace scribo::platform {

// Calls visit(Point) for every pixel of the straight line from `from` to `to`, the end point
// excluded, so that consecutive segments of a polyline touch each pixel once.
template <typename Visit> void LineDda(Point from, Point to, Visit&& visit) {
    const int dx = std::abs(to.X - from.X);
    const int dy = -std::abs(to.Y - from.Y);
    const int sx = from.X < to.X ? 1 : -1;
    const int sy = from.Y < to.Y ? 1 : -1;
    int error = dx + dy;
    Point p = from;
    while (p != to) {
        visit(p);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.X += sx;
        }
        if (twice <= dx) {
            error += dx;
            p.Y += sy;
        }
    }
}

} // namespace scribo::platform
