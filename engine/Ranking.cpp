/*
 * Turns distances into scores where larger is better and sorts the classes by them. A class in
 * both lists gets one entry with its scores added, and a class in the fine list alone is appended
 * afterwards. Class numbers become character codes only at the end.
 */
#include "engine/Ranking.h"

#include <algorithm>

namespace glyphex {
namespace {

constexpr std::int64_t kScale = 2147483647;

struct Ranked {
    std::uint16_t cls;
    std::int64_t score;
};

// Distances 0 and 1 both give 2147483647, which avoids a division by zero; 1000 gives 2147483.
std::int64_t Inverse(std::int32_t distance) { return kScale / std::max<std::int32_t>(distance, 1); }

bool InCoarseList(const CoarseList& coarse, std::uint16_t cls) {
    for (int i = 0; i < coarse.Size(); ++i) {
        if (coarse[i].cls == cls) return true;
    }
    return false;
}

} // namespace

int Rank(const CoarseList& coarse, const FineList& fine, const DictionaryView& dict, std::uint16_t* out,
         std::int64_t* bestScore) {
    std::array<Ranked, CoarseList::kCapacity + FineList::kCapacity> table;
    int n = 0;
    for (int i = 0; i < coarse.Size(); ++i) {
        std::int64_t score = Inverse(coarse[i].distance);
        const int f = fine.Find(coarse[i].cls);
        // The sum can reach four times kScale, hence the 64-bit scores.
        if (f >= 0) score += 3 * Inverse(fine[f].distance);
        table[n++] = Ranked{coarse[i].cls, score};
    }
    for (int i = 0; i < fine.Size(); ++i) {
        if (!InCoarseList(coarse, fine[i].cls)) table[n++] = Ranked{fine[i].cls, 3 * Inverse(fine[i].distance)};
    }
    // Insertion sort: stable, and at most 200 entries.
    for (int i = 1; i < n; ++i) {
        const Ranked r = table[i];
        int j = i;
        // The strict comparison leaves equal scores in their order of entry.
        for (; j > 0 && table[j - 1].score < r.score; --j) table[j] = table[j - 1];
        table[j] = r;
    }
    const int count = std::min(n, kMaxResults);
    for (int i = 0; i < count; ++i) out[i] = dict.CodeOf(table[i].cls);
    if (bestScore) *bestScore = count > 0 ? table[0].score : 0;
    return count;
}

} // namespace glyphex
