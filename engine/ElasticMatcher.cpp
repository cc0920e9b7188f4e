#include "engine/ElasticMatcher.h"

#include <algorithm>
#include <cstdlib>

#include "engine/FineTables.h"

namespace glyphex {
namespace {

// Replaces (d, c) by (d2, c2) when d2 / c2 < d / c; the products need 64 bits.
inline void TakeIfLower(std::int32_t& d, std::int32_t& c, std::int32_t d2, std::int32_t c2) {
    if (std::int64_t{c} * d2 < std::int64_t{d} * c2) {
        d = d2;
        c = c2;
    }
}

} // namespace

std::int32_t ElasticMatcher::Distance(const FinePoint* tmpl, int tmplCount, const FinePoint* input, int inputCount) {
    const int r = inputCount * 256 / tmplCount;
    int prevLo = inputCount, prevEnd = -1;
    for (int i = 0; i < tmplCount; ++i) {
        Row& cur = rows_[i % 2];
        const Row& prev = rows_[1 - i % 2];
        const int m = ((i + 1) * r + 16) / 256 - 1;
        const int lo = std::max(m - 5, 0);
        const int end = std::min(m + 5, inputCount);
        // The end of a template segment (odd point) may not step diagonally onto the start of an
        // input segment (even point).
        const bool evenTemplatePoint = i % 2 == 0;
        const FinePoint a = tmpl[i];
        for (int j = lo; j < end; ++j) {
            const std::int32_t cost = kCost[std::abs(a.x - input[j].x) * 64 + std::abs(a.y - input[j].y)];
            if (i == 0 && j == 0) {
                cur.d[0] = cost;
                cur.c[0] = 1;
                continue;
            }
            std::int32_t d = kMaxCost, c = 1;
            if ((evenTemplatePoint || j % 2 == 1) && prevLo < j && j <= prevEnd) {
                d = prev.d[j - 1] + cost;
                c = prev.c[j - 1] + 1;
            }
            if (j < prevEnd) TakeIfLower(d, c, prev.d[j] + cost, prev.c[j]);
            if (j > lo) TakeIfLower(d, c, cur.d[j - 1] + cost, cur.c[j - 1]);
            cur.d[j] = d;
            cur.c[j] = c;
        }
        prevLo = lo;
        prevEnd = end;
    }
    const Row& last = rows_[(tmplCount - 1) % 2];
    return last.d[inputCount - 1] / last.c[inputCount - 1];
}

} // namespace glyphex
