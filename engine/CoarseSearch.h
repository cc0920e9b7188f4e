#pragma once

#include <cstdint>
#include <vector>

#include "engine/CoarseList.h"
#include "engine/DictionaryView.h"

namespace glyphex {

// Range bits of the template groups 0..6, and of the user stores.
inline constexpr std::int32_t kGroupRangeBits[kGroupCount] = {0x01, 0x02, 0x04, 0x08, 0x20, 0x40, 0x80};
inline constexpr std::int32_t kSeedRangeBit = 0x40;
inline constexpr std::int32_t kUserRangeBit = 0x1000;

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
// user entries when bit 0x1000 is set), after the seed entries when bit 0x40 is set.
void CoarseSearch(const std::vector<std::int16_t>& shifted, const DictionaryView& dict, std::int32_t range,
                  const CoarseEntries& user, CoarseList& list);

} // namespace glyphex
