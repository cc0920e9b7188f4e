/*
 * Walks along each polyline and drops points at random intervals, shifting each by a little noise.
 * Pen lifts are joined first, so the straight run between two joined strokes is filled with points
 * like any other segment. Spacing and noise are then scaled by the size of the whole sample, and
 * one seeded generator serves all draws, so their order is part of the result.
 */
#include "tools/dictgen/InkResampler.h"

#include <algorithm>
#include <cmath>

#include "tools/dictdata/Random.h"

namespace scribo::dictgen {
namespace {

double LargerSide(const dictdata::Strokes& strokes) {
    int minX = 1 << 30, minY = 1 << 30, maxX = -(1 << 30), maxY = -(1 << 30);
    for (const auto& s : strokes)
        for (const auto& p : s) {
            minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
            minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
        }
    // Without points the minimum stays above the maximum and the size is 1. A lone dot also gets
    // 1, which keeps the steps above zero.
    return minX > maxX ? 1.0 : std::max({maxX - minX, maxY - minY, 1});
}

// The noise is drawn per axis, x before y; braces guarantee that order, which repeatable output
// needs.
dictdata::InkPoint Noisy(double x, double y, double noise, dictdata::Random& random) {
    return {static_cast<int>(std::lround(x + random.Uniform(-noise, noise))),
            static_cast<int>(std::lround(y + random.Uniform(-noise, noise)))};
}

dictdata::Strokes JoinPenLifts(const dictdata::Strokes& strokes, double probability, dictdata::Random& random) {
    dictdata::Strokes joined;
    for (const auto& stroke : strokes) {
        // The first stroke has nothing to join, and at probability 0 no number is drawn, so the
        // later draws stay the same as without joining.
        if (!joined.empty() && probability > 0 && random.Chance(probability))
            joined.back().insert(joined.back().end(), stroke.begin(), stroke.end());
        else
            joined.push_back(stroke);
    }
    return joined;
}

} // namespace

dictdata::Strokes ResampleInk(const dictdata::Strokes& sparse, std::uint64_t seed, const ResampleOptions& o) {
    dictdata::Random random(seed);
    const dictdata::Strokes strokes = JoinPenLifts(sparse, o.joinProbability, random);
    const double side = LargerSide(strokes);
    const double noise = o.noise * side;
    dictdata::Strokes out;
    for (const auto& stroke : strokes) {
        dictdata::InkStroke s;
        if (stroke.empty()) continue;
        s.push_back(Noisy(stroke[0].X, stroke[0].Y, noise, random));
        // The distance since the last point carries over corners. With a step of 10 and segments
        // of 4 and 20, the first segment gets no point and the next point lies 6 into the second.
        double step = random.Uniform(o.minSpacing, o.maxSpacing) * side, travelled = 0;
        for (std::size_t i = 1; i < stroke.size(); ++i) {
            const double ax = stroke[i - 1].X, ay = stroke[i - 1].Y, bx = stroke[i].X, by = stroke[i].Y;
            const double length = std::hypot(bx - ax, by - ay);
            double at = 0;
            while (length - at >= step - travelled) {
                at += step - travelled;
                s.push_back(Noisy(ax + (bx - ax) * at / length, ay + (by - ay) * at / length, noise, random));
                travelled = 0;
                step = random.Uniform(o.minSpacing, o.maxSpacing) * side;
            }
            travelled += length - at;
        }
        // The end is kept even if it is closer than a step to the point before; a dot is not
        // doubled.
        if (stroke.size() > 1) s.push_back(Noisy(stroke.back().X, stroke.back().Y, noise, random));
        out.push_back(std::move(s));
    }
    return out;
}

} // namespace scribo::dictgen
