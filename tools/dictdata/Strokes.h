#pragma once

#include "ink/InkLines.h"

#include <vector>

namespace scribo::dictdata {

// The common form of every stroke source: a character is a list of strokes in writing order,
// each stroke a list of points in writing order, in a 1024-unit box (0..1023) with y down,
// like the ink the tablet delivers. The points are the ink-lines file's, so samples read from
// one need no conversion.
using scribo::InkPoint;
using scribo::InkStroke;
using Strokes = std::vector<InkStroke>;

inline constexpr int kBoxSize = 1024;

} // namespace scribo::dictdata
