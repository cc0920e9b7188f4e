#pragma once

#include <array>
#include <cstdint>

#include "engine/CoarseList.h"
#include "engine/DictionaryView.h"
#include "engine/FineList.h"

namespace glyphex {

inline constexpr int kMaxResults = 10;

// Merges the two candidate lists into one score per entry (coarse and fine distances inverted,
// the fine one weighted three times) and writes the codes of the best ten, best first. Entries
// of equal score keep their order: coarse entries in coarse order, then fine-only entries.
// Returns how many codes were written; the caller terminates the buffer. bestScore, when given,
// receives the merged score of the first code (0 when there is none).
int Rank(const CoarseList& coarse, const FineList& fine, const DictionaryView& dict, std::uint16_t* out,
         std::int64_t* bestScore = nullptr);

} // namespace glyphex
