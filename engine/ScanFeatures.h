#pragma once

#include <array>
#include <cstdint>

#include "engine/DirectionMap.h"

namespace glyphex {

inline constexpr int kFeatureCount = 1024;

// Direction features: counters indexed block + layer * 256 + d * 32 + slot (block 0 for the four
// side scans, 512 for the eight diagonal ones; layer 0 for the first stroke a scan line meets and
// 1 for the second; d the direction bit number).
using Features = std::array<std::int16_t, kFeatureCount>;

// Runs the 768 scan lines over the map and counts the directions of the first two stroke runs
// each line meets.
void ComputeScanFeatures(const DirectionMap& map, Features& features);

} // namespace glyphex
