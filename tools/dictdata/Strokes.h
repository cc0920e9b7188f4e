#pragma once

#include <vector>

namespace scribo::dictdata {

// The common form of every stroke source: a character is a list of strokes in writing order,
// each stroke a list of points in writing order, in a 1024-unit box (0..1023) with y down,
// like the ink the tablet delivers.
struct InkPoint {
    int x = 0;
    int y = 0;
    bool operator==(const InkPoint&) const = default;
};

using InkStroke = std::vector<InkPoint>;
using Strokes = std::vector<InkStroke>;

inline constexpr int kBoxSize = 1024;

} // namespace scribo::dictdata
