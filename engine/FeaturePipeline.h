#pragma once

#include <cstdint>
#include <vector>

#include "engine/DictionaryView.h"
#include "engine/DirectionMap.h"
#include "engine/Ink.h"
#include "engine/ScanFeatures.h"
#include "engine/Segments.h"

namespace glyphex {

// The feature pipeline as the recognition engine runs it, for anyone who builds templates: a
// dictionary compiler must produce its templates with exactly this code.

// Coarse normalisation, direction map and scan features of an ink in any scale.
Features CoarseFeatures(Ink ink);

// The projected vector of features as template bytes (p[j] + 128), L of them.
std::vector<std::uint8_t> CoarseVector(const Features& features, const ProjectionInfo& projection);

// Fine normalisation and segment extraction of an ink in any scale.
SegmentTable FineSegments(Ink ink);

} // namespace glyphex
