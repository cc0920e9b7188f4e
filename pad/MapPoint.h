#pragma once

#include "pad/Calibration.h"

#include <optional>

namespace scribo {

struct RawPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const RawPoint&, const RawPoint&) = default;
};

// Raw tablet coordinates accepted on either axis; points outside are dropped.
inline constexpr int kMaxRawCoordinate = 1500;
// Writing-area units: 0 to this on each axis.
inline constexpr int kAreaUnits = 1024;

// Maps a raw point into writing-area units with the calibration bounds (Left < Right and
// Top < Bottom, as every record read holds). Nothing when the point is out of range. A tablet
// that maps its own coordinates, and points with a zero coordinate (pen away), pass unchanged.
std::optional<RawPoint> MapPoint(RawPoint raw, const TCalibration& bounds, bool selfCalibrated);

} // namespace scribo
