#pragma once

#include <cstdint>

#include "engine/CoarseList.h"
#include "engine/DictionaryView.h"
#include "engine/ElasticMatcher.h"
#include "engine/FineList.h"
#include "engine/Segments.h"

namespace glyphex {

// Fine templates outside the dictionary: the user fine store's entries.
struct FineEntries {
    std::span<const std::uint8_t> area;
    std::int32_t count = 0;
};

// Templates whose point count differs from the input's by more than this are not compared.
inline constexpr int kMaxPointCountDifference = 10;

// Matches the input's segment end points against the fine templates of every class the coarse
// list proposes (and the user entries of those classes with GLYPHEX_RANGE_USER).
void FineSearch(const PointRecord& input, const DictionaryView& dict, const CoarseList& coarse, std::int32_t range,
                const FineEntries& user, ElasticMatcher& matcher, FineList& list);

} // namespace glyphex
