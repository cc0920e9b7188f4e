#pragma once

#include <cstdint>
#include <vector>

#include "engine/CoarseList.h"
#include "engine/DictionaryView.h"
#include "engine/Glyphex.h"

namespace glyphex {

// Range bits of the template groups 0..6, in group order.
inline constexpr std::int32_t kGroupRangeBits[kGroupCount] = {
    GLYPHEX_RANGE_DIGITS,      GLYPHEX_RANGE_UPPER_LETTERS,     GLYPHEX_RANGE_LOWER_LETTERS,
    GLYPHEX_RANGE_PUNCTUATION, GLYPHEX_RANGE_SIMPLIFIED_COMMON, GLYPHEX_RANGE_SIMPLIFIED_RARE,
    GLYPHEX_RANGE_TRADITIONAL};
// The seeds are classes of group 5 and come with it.
inline constexpr std::int32_t kSeedRangeBit = GLYPHEX_RANGE_SIMPLIFIED_RARE;

// Coarse templates outside the dictionary: the user coarse store's entries.
struct CoarseEntries {
    const std::uint8_t* first = nullptr;
    std::int32_t count = 0;
};

// Squared distance between a projected vector (kept as p[j] + 128) and a template vector.
std::int32_t CoarseDistance(const std::int16_t* shifted, const std::uint8_t* vector, int length);

// The projected vector as the search compares it: p[j] + 128, the scale of the template bytes.
void ShiftProjected(const std::vector<std::int32_t>& projected, std::vector<std::int16_t>& shifted);

// Compares the shifted vector with every template of the groups that `range` selects (and the
// user entries with GLYPHEX_RANGE_USER), after the seed entries with kSeedRangeBit.
void CoarseSearch(const std::vector<std::int16_t>& shifted, const DictionaryView& dict, std::int32_t range,
                  const CoarseEntries& user, CoarseList& list);

} // namespace glyphex
