/*
 * Builds one synthetic handwritten line from ink samples, as strokes tagged with their character's
 * index. All random choices come from one generator seeded per call, so the sequence of draws is
 * part of the result: adding, dropping or reordering one changes the lines a seed gives.
 * Characters go left to right, each measured first, then shifted against the right edge of the one
 * before, and resampled to pen points last.
 */
#include "LineWriter.h"
#include "bench/segmentation/Draw.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace scribo::bench {
namespace {

struct Vec {
    double x = 0, y = 0;
};

// The frame the sample files draw in: a character keeps its size and place within it, so a small
// character stays small and a flat one keeps to the middle of the line.
constexpr double kSampleFrame = 1000;

// Splits each segment into equal pieces by truncated division: length 10 with step 4 gives two
// pieces of 5, and a segment shorter than twice the step stays whole. The polyline must not be
// empty.
InkStroke Densify(const std::vector<Vec>& polyline, int step) {
    InkStroke dense;
    auto add = [&](Vec v) {
        // Both coordinates are held at 1 or more, since the benchmark sends 0,0 after each stroke
        // and no ink point may look like that.
        const InkPoint p{std::max(1, static_cast<int>(std::lround(v.x))),
                         std::max(1, static_cast<int>(std::lround(v.y)))};
        if (dense.empty() || !(dense.back() == p)) dense.push_back(p);
    };
    add(polyline.front());
    for (std::size_t i = 1; i < polyline.size(); ++i) {
        const Vec a = polyline[i - 1], b = polyline[i];
        const int pieces = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / step));
        for (int k = 1; k <= pieces; ++k) add({a.x + (b.x - a.x) * k / pieces, a.y + (b.y - a.y) * k / pieces});
    }
    return dense;
}

} // namespace

std::vector<LineStroke> LineWriter::Line(std::uint64_t seed) const {
    Draw draw(seed);
    const LineStyle& s = style_;
    const int count =
        s.minCharacters + static_cast<int>(draw.Below(static_cast<std::size_t>(s.maxCharacters - s.minCharacters + 1)));
    const double size = draw.Uniform(s.minSize, s.maxSize);
    const double slant = std::tan(draw.Uniform(-s.maxSlantDegrees, s.maxSlantDegrees) * std::numbers::pi / 180);
    const double baseline = 2 * s.maxSize;
    double right = 60; // right edge of the ink so far
    double drift = 0;
    std::vector<LineStroke> line;
    for (int c = 0; c < count; ++c) {
        const InkSample& sample = samples_[draw.Below(samples_.size())];
        const double scale = size * draw.Uniform(1 - s.sizeJitter, 1 + s.sizeJitter) / kSampleFrame;
        const double wide = draw.Chance(s.wideChance) ? draw.Uniform(s.minWide, s.maxWide) : 1.0;
        const double gap = size * (draw.Chance(s.closeChance) ? draw.Uniform(s.minCloseGap, s.maxCloseGap)
                                                              : draw.Uniform(s.minGap, s.maxGap));
        drift += draw.Uniform(-s.drift, s.drift) * size;
        // Place the character in its frame, stretched sideways about its middle, slanted about the line.
        std::vector<std::vector<Vec>> placed;
        double left = 1e9, newRight = -1e9;
        for (const InkStroke& stroke : sample.Strokes) {
            std::vector<Vec> path;
            for (const InkPoint& p : stroke) {
                const double y = baseline + drift + (p.Y - kSampleFrame / 2) * scale;
                // Only the distance from the frame's middle is stretched: X 700 with wide 1.2 and
                // scale 0.2 lands at (500 + 240) * 0.2 = 148 instead of 140, before the slant.
                const double x = (kSampleFrame / 2 + (p.X - kSampleFrame / 2) * wide) * scale - (y - baseline) * slant;
                path.push_back({x, y});
                left = std::min(left, x);
                newRight = std::max(newRight, x);
            }
            if (!path.empty()) placed.push_back(std::move(path));
        }
        // The first character starts at 60 whatever its gap, which is drawn all the same.
        const double shift = (c == 0 ? right : right + gap) - left;
        for (auto& path : placed) {
            for (Vec& v : path) v.x += shift;
            line.push_back({c, Densify(path, s.pointStep)});
        }
        right = newRight + shift;
    }
    return line;
}

} // namespace scribo::bench
