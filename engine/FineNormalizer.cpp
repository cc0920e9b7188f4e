#include "engine/FineNormalizer.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

namespace glyphex {
namespace {

constexpr std::int32_t kLast = 63; // W - 1 = H - 1

std::int64_t FloorHalf(std::int64_t v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

struct Extent {
    std::int64_t wx = 0, hy = 0;
};

// Centres the ink in a box of wx x hy (after the aspect correction), dropping one-sample strokes.
Extent Centre(Ink& ink) {
    std::int32_t minX = 32767, minY = 32767, maxX = 0, maxY = 0;
    for (Pair p : ink) {
        if (IsInkEnd(p)) break;
        if (!IsSample(p)) continue;
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    Extent e{std::max<std::int64_t>(std::int64_t{maxX} - minX + 1, 0),
             std::max<std::int64_t>(std::int64_t{maxY} - minY + 1, 0)};
    // A very slender character keeps room on both sides instead of being stretched across.
    if (2 * e.wx < e.hy)
        e.wx = e.hy - e.wx;
    else if (e.wx > 2 * e.hy)
        e.hy = e.wx - e.hy;

    const std::int64_t ox = e.wx - minX - maxX, oy = e.hy - minY - maxY;
    std::size_t out = 0;
    Pair last = kInkEnd;
    int written = 0;
    for (std::size_t i = 0; !IsInkEnd(ink[i]); ++i) {
        const Pair p = ink[i];
        if (IsStrokeEnd(p)) {
            if (written == 1)
                --out;
            else if (written >= 2)
                ink[out++] = kStrokeEnd;
            written = 0;
            last = kStrokeEnd;
            continue;
        }
        const Pair c{static_cast<std::int32_t>(FloorHalf(ox + 2 * std::int64_t{p.x})),
                     static_cast<std::int32_t>(FloorHalf(oy + 2 * std::int64_t{p.y}))};
        if (c == last) continue;
        ink[out++] = c;
        last = c;
        ++written;
    }
    ink[out++] = kInkEnd;
    ink.resize(out);
    return e;
}

// Adds one to every entry from a towards b, a included, b excluded, as a difference summed up
// later, so a long piece costs no more than a short one.
void AddCrossing(std::vector<std::int64_t>& diff, std::int32_t a, std::int32_t b) {
    if (a == b) return;
    const std::int32_t lo = a < b ? a : b + 1;
    const std::int32_t hi = a < b ? b - 1 : a;
    ++diff[lo];
    --diff[hi + 1];
}

// Turns the differences into the histogram in place: one unit per entry plus its crossings,
// cumulated. The histogram keeps one spare entry at the end for the last difference.
void Cumulate(std::vector<std::int64_t>& h) {
    std::int64_t crossings = 0, total = 0;
    for (std::size_t k = 0; k + 1 < h.size(); ++k) {
        crossings += h[k];
        total += 1 + crossings;
        h[k] = total;
    }
    h.pop_back();
}

// Each column (row) gets one unit plus one for every stroke piece that crosses it, cumulated.
void CountCrossings(const Ink& ink, std::vector<std::int64_t>& hx, std::vector<std::int64_t>& hy) {
    bool hasPrev = false;
    Pair prev;
    for (Pair q : ink) {
        if (IsInkEnd(q)) break;
        if (IsStrokeEnd(q)) {
            if (hasPrev) {
                AddCrossing(hx, prev.x, prev.x + 1);
                AddCrossing(hy, prev.y, prev.y + 1);
            }
            hasPrev = false;
            continue;
        }
        if (hasPrev) {
            AddCrossing(hx, prev.x, q.x);
            AddCrossing(hy, prev.y, q.y);
        }
        prev = q;
        hasPrev = true;
    }
    Cumulate(hx);
    Cumulate(hy);
}

// 64-bit products: a long scribble can push the cumulated crossings past what 32 bits hold.
std::int32_t MapByCrossings(const std::vector<std::int64_t>& h, std::int32_t v) {
    const auto last = static_cast<std::int32_t>(h.size()) - 1;
    if (v == 0) return 0;
    if (v == last) return kLast;
    return static_cast<std::int32_t>(((h[v] - h[0]) * 10 * kLast / (h[last] - h[0]) + 5) / 10);
}

} // namespace

void FineNormalize(Ink& ink) {
    const Extent e = Centre(ink);
    std::vector<std::int64_t> hx, hy;
    try {
        hx.assign(static_cast<std::size_t>(e.wx) + 1, 0);
        hy.assign(static_cast<std::size_t>(e.hy) + 1, 0);
    } catch (const std::bad_alloc&) {
        ink = Ink{{0, 0}, {kLast, 0}, kStrokeEnd, kInkEnd};
        return;
    }
    CountCrossings(ink, hx, hy);

    std::size_t out = 0;
    for (std::size_t i = 0; !IsInkEnd(ink[i]); ++i) {
        const Pair p = ink[i];
        if (IsStrokeEnd(p)) {
            ink[out++] = kStrokeEnd;
            continue;
        }
        const Pair m{MapByCrossings(hx, p.x), MapByCrossings(hy, p.y)};
        if (out > 0 && ink[out - 1] == m) continue;
        ink[out++] = m;
    }
    ink[out++] = kInkEnd;
    ink.resize(out);
}

} // namespace glyphex
