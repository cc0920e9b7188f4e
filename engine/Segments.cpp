#include "engine/Segments.h"

#include <cstdlib>
#include <vector>

#include "engine/FineTables.h"

namespace glyphex {
namespace {

// Points within sqrt(22) of a chord end are never split points.
constexpr std::int64_t kNear = 22;

std::int64_t Squared(std::int64_t dx, std::int64_t dy) { return dx * dx + dy * dy; }

// The sample to split the chord s..e at, or -1.
int Split(const Pair* samples, int s, int e) {
    const Pair a = samples[s], b = samples[e];
    const std::int64_t bx = b.x - a.x, by = b.y - a.y;
    const std::int64_t l2 = Squared(bx, by);
    std::int64_t bestCross = 0, bestFar = 0;
    int tc = -1, tf = -1;
    for (int t = s + 1; t < e; ++t) {
        const std::int64_t ex = samples[t].x - a.x, ey = samples[t].y - a.y;
        const std::int64_t dA = Squared(ex, ey);
        const std::int64_t dB = Squared(samples[t].x - b.x, samples[t].y - b.y);
        if (dA <= kNear || dB <= kNear) continue;
        const std::int64_t cross = std::abs(ex * by - ey * bx);
        if (cross > bestCross) {
            bestCross = cross;
            tc = t;
        }
        const std::int64_t far = std::max(dA, dB);
        if (far > bestFar) {
            bestFar = far;
            tf = t;
        }
    }
    // Split at the point farthest from the chord when it is more than a quarter chord or more than
    // sqrt(22) away from it; otherwise at a point beyond the chord's ends (a hook).
    if (bestCross > 0 && l2 > kNear && (l2 <= 4 * bestCross || kNear * l2 < bestCross * bestCross)) return tc;
    if (bestFar > l2) return tf;
    return -1;
}

void Simplify(const Pair* samples, int n, std::vector<Pair>& kept) {
    kept.clear();
    if (n < 3) {
        kept.assign(samples, samples + n);
        return;
    }
    kept.push_back(samples[0]);
    int s = 0, e = n - 1;
    for (;;) {
        const int t = Split(samples, s, e);
        if (t >= 0) {
            e = t;
            continue;
        }
        kept.push_back(samples[e]);
        if (e == n - 1) return;
        s = e;
        e = n - 1;
    }
}

Segment MakeSegment(FinePoint a, FinePoint b) {
    return Segment{a, b, SegmentLength(a, b), 360 - SegmentDirection(a, b), false};
}

std::int32_t AngleBetween(std::int32_t a, std::int32_t b) {
    std::int32_t d = b - a;
    if (d < 0) d += 360;
    if (d > 180) d = 360 - d;
    return d;
}

// Neighbours that turn by less than 74 degrees, or of which one is more than 14 times longer,
// become one segment; passes repeat until nothing merges.
void Merge(std::vector<Segment>& segs) {
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i + 1 < segs.size();) {
            Segment& a = segs[i];
            const Segment& b = segs[i + 1];
            if (b.length > 14 * a.length || a.length > 14 * b.length || AngleBetween(a.angle, b.angle) < 74) {
                a = MakeSegment(a.start, b.end);
                segs[i + 1].removed = true;
                merged = true;
                i += 2;
            } else {
                i += 1;
            }
        }
        std::erase_if(segs, [](const Segment& s) { return s.removed; });
    }
}

FinePoint ToFine(Pair p) { return FinePoint{p.x, p.y}; }

} // namespace

std::int32_t SegmentLength(FinePoint a, FinePoint b) {
    const std::int32_t adx = std::abs(b.x - a.x), ady = std::abs(b.y - a.y);
    if (adx == 0) return ady;
    if (ady == 0) return adx;
    if (adx > ady) return kSec[AtanOfRatio(ady, adx)] * adx / 10000;
    return kSec[AtanOfRatio(adx, ady)] * ady / 10000;
}

std::int32_t SegmentDirection(FinePoint a, FinePoint b) {
    const std::int32_t dx = b.x - a.x, dy = b.y - a.y;
    if (dy == 0) return dx >= 0 ? 0 : 180;
    if (dx == 0) return dy > 0 ? 90 : 270;
    const std::int32_t adx = std::abs(dx), ady = std::abs(dy);
    const std::int32_t t = adx > ady ? AtanOfRatio(ady, adx) : 90 - AtanOfRatio(adx, ady);
    if (dx > 0) return dy > 0 ? t : 360 - t;
    return dy > 0 ? 180 - t : 180 + t;
}

void ExtractSegments(const Ink& ink, SegmentTable& table) {
    table.count = 0;
    // Scratch kept between calls so that a recognition does not allocate here.
    thread_local std::vector<Pair> kept;
    thread_local std::vector<Segment> segs;
    std::size_t i = 0;
    while (!IsInkEnd(ink[i])) {
        if (IsStrokeEnd(ink[i])) {
            ++i;
            continue;
        }
        const std::size_t first = i;
        while (IsSample(ink[i])) ++i;
        Simplify(ink.data() + first, static_cast<int>(i - first), kept);

        segs.clear();
        for (std::size_t k = 0; k + 1 < kept.size(); ++k) {
            if (table.count + static_cast<int>(segs.size()) >= SegmentTable::kCapacity) break;
            segs.push_back(MakeSegment(ToFine(kept[k]), ToFine(kept[k + 1])));
        }
        Merge(segs);
        for (const Segment& s : segs) {
            // Pen travel from just right of straight up, through up-left, to just below left.
            if (s.angle >= 80 && s.angle <= 190) continue;
            table.segments[table.count++] = s;
        }
    }
}

void ToPointRecord(const SegmentTable& table, PointRecord& record) {
    record.count = 0;
    for (int s = 0; s < table.count; ++s) {
        record.points[record.count++] = table.segments[s].start;
        record.points[record.count++] = table.segments[s].end;
    }
}

} // namespace glyphex
