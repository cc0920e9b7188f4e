#pragma once

#include <cstdint>
#include <vector>

#include "engine/DictionaryView.h"
#include "engine/ScanFeatures.h"

namespace glyphex {

// Projects the direction features onto the dictionary's short vector: p[j] = (sum of F[i] x
// M[j][i]) / Divisor, truncated and clamped to -128..127. `out` gets L values.
void Project(const Features& features, const ProjectionInfo& info, std::vector<std::int32_t>& out);

} // namespace glyphex
