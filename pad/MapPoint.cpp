/*
 * Clamps a raw point to the calibration rectangle, then scales it.
 */
#include "pad/MapPoint.h"

#include <algorithm>

namespace scribo {

std::optional<RawPoint> MapPoint(RawPoint raw, const TCalibration& b, bool selfCalibrated) {
    if (raw.X < 0 || raw.X > kMaxRawCoordinate || raw.Y < 0 || raw.Y > kMaxRawCoordinate) return std::nullopt;
    if (selfCalibrated || raw.X == 0 || raw.Y == 0) return raw;
    const int x = std::max(std::min(raw.X, b.Right), b.Left);
    const int y = std::max(std::min(raw.Y, b.Bottom), b.Top);
    // Multiplying before the integer division keeps precision: Left 100, Right 900 and x 500 give
    // 409600 / 800 = 512.
    return RawPoint{((x - b.Left) << 10) / (b.Right - b.Left), ((y - b.Top) << 10) / (b.Bottom - b.Top)};
}

} // namespace scribo
