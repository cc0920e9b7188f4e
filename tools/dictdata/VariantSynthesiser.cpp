/*
 * Turns clean strokes into synthetic pen samples. Integer strokes become double-precision paths,
 * are distorted as whole shapes, and then pass through Finish, which fits them into the box,
 * resamples them, optionally jitters them and rounds them back to integers. All randomness comes
 * from one Random passed by reference, so the number and order of draws shape the result: adding,
 * removing or moving a draw can change every later sample made from the same seed.
 */
#include "tools/dictdata/VariantSynthesiser.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace scribo::dictdata {

namespace {

struct Vec {
    double x = 0;
    double y = 0;
};
using Path = std::vector<Vec>;
using Paths = std::vector<Path>;

// Coordinates run from 0 to kBoxSize - 1, so for a box of 1024 the centre is 511.5, not 512.
constexpr double kCentre = (kBoxSize - 1) / 2.0;

Paths ToPaths(const Strokes& strokes) {
    Paths paths;
    for (const auto& stroke : strokes) {
        Path path;
        for (const auto& p : stroke) path.push_back({static_cast<double>(p.X), static_cast<double>(p.Y)});
        // Empty strokes are dropped here, so every later path has at least one point.
        if (!path.empty()) paths.push_back(std::move(path));
    }
    return paths;
}

Strokes ToStrokes(const Paths& paths) {
    Strokes strokes;
    for (const auto& path : paths) {
        InkStroke stroke;
        for (const auto& v : path) {
            const InkPoint p{std::clamp(static_cast<int>(std::lround(v.x)), 0, kBoxSize - 1),
                             std::clamp(static_cast<int>(std::lround(v.y)), 0, kBoxSize - 1)};
            // Rounding and clamping can put neighbouring points on the same spot. Only such
            // consecutive repeats are dropped; a stroke may still return to an earlier point, and
            // a non-empty path keeps at least one.
            if (stroke.empty() || !(stroke.back() == p)) stroke.push_back(p);
        }
        strokes.push_back(std::move(stroke));
    }
    return strokes;
}

// Points along the path at arc-length steps drawn from [minSpacing, maxSpacing]; the first and
// last points are kept, so a dot stays a dot.
Path Resample(const Path& path, const VariantOptions& o, Random& random) {
    if (path.size() < 2) return path;
    Path out{path.front()};
    double step = random.Uniform(o.minSpacing, o.maxSpacing);
    double travelled = 0; // along the path since the last emitted point
    for (std::size_t i = 1; i < path.size(); ++i) {
        const Vec a = path[i - 1], b = path[i];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        double at = 0; // position within this segment
        // Distance left over from one segment counts towards the next. With step 10 throughout,
        // travelled 4 and a segment of length 25, points fall at 6 and 16, and 9 is carried on.
        // travelled stays below step after the loop, so a zero-length segment never reaches the
        // division; this needs a spacing above zero.
        while (length - at >= step - travelled) {
            at += step - travelled;
            out.push_back({a.x + (b.x - a.x) * at / length, a.y + (b.y - a.y) * at / length});
            travelled = 0;
            step = random.Uniform(o.minSpacing, o.maxSpacing);
        }
        travelled += length - at;
    }
    // The end is added only when more than half a unit lies beyond the last emitted point, which
    // avoids a near-duplicate.
    if (travelled > 0.5) out.push_back(path.back());
    return out;
}

void AddNoise(Paths& paths, double amount, Random& random) {
    for (auto& path : paths)
        for (auto& v : path) {
            v.x += random.Uniform(-amount, amount);
            v.y += random.Uniform(-amount, amount);
        }
}

void Transform(Paths& paths, const VariantOptions& o, Random& random) {
    const double scale = random.Uniform(o.minScale, o.maxScale);
    // x is multiplied by this root and y divided by it, so the width-to-height ratio changes by
    // the drawn aspect while the area stays. A draw of 1.21 gives 1.1: a tenth wider, and 1.1
    // times lower.
    const double aspect = std::sqrt(random.Uniform(o.minAspect, o.maxAspect));
    const double shear = random.Uniform(-o.maxShear, o.maxShear);
    const double angle = random.Uniform(-o.maxRotationDegrees, o.maxRotationDegrees) * std::numbers::pi / 180.0;
    const double dx = random.Uniform(-o.maxShift, o.maxShift), dy = random.Uniform(-o.maxShift, o.maxShift);
    const double c = std::cos(angle), s = std::sin(angle);
    for (auto& path : paths)
        for (auto& v : path) {
            // The order is stretch, shear, rotate, scale, shift. Everything before the shift works
            // relative to the box centre, so only dx and dy move a point lying there.
            double x = (v.x - kCentre) * aspect, y = (v.y - kCentre) / aspect;
            x += shear * y;
            const double rx = c * x - s * y, ry = s * x + c * y;
            v = {kCentre + dx + scale * rx, kCentre + dy + scale * ry};
        }
}

// Shrinks about the centre and shifts so that every point lies in the box with a small margin.
void FitInBox(Paths& paths) {
    // Noise is added after fitting, so the margin must exceed it. With the default noise of 1.5,
    // points stay between 6.5 and 1016.5 and the clamp in ToStrokes has nothing to cut.
    constexpr double kMargin = 8;
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const auto& path : paths)
        for (const auto& v : path) {
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        }
    // Without a single point the start values are still in place, and there is nothing to fit.
    if (minX > maxX) return;
    const double room = kBoxSize - 1 - 2 * kMargin;
    // The factor never exceeds 1, so small shapes are not enlarged. Extents below 1 count as 1,
    // which avoids dividing by zero for a dot or a straight horizontal or vertical line. A shape
    // 1200 wide and 600 high gets 1007 / 1200, about 0.84, on both axes.
    const double shrink = std::min({1.0, room / std::max(maxX - minX, 1.0), room / std::max(maxY - minY, 1.0)});
    const double midX = (minX + maxX) / 2, midY = (minY + maxY) / 2;
    const double halfW = (maxX - minX) * shrink / 2, halfH = (maxY - minY) * shrink / 2;
    // Shrinking has to come first: a half-width above 503.5 would put the lower bound of this
    // clamp above the upper one.
    const double newMidX = std::clamp(midX, kMargin + halfW, kBoxSize - 1 - kMargin - halfW);
    const double newMidY = std::clamp(midY, kMargin + halfH, kBoxSize - 1 - kMargin - halfH);
    for (auto& path : paths)
        for (auto& v : path) v = {newMidX + (v.x - midX) * shrink, newMidY + (v.y - midY) * shrink};
}

void MaybeSlip(Paths& paths, const VariantOptions& o, Random& random) {
    // With fewer than two strokes the function returns before drawing anything. The bound of size
    // - 1 below keeps i + 1 a valid index.
    if (paths.size() < 2 || !random.Chance(o.slipProbability)) return;
    const std::size_t i = random.Below(paths.size() - 1);
    std::swap(paths[i], paths[i + 1]);
}

// A flick at the end of a stroke, turned back from its last direction as a quick pen does.
void AddHooks(Paths& paths, const VariantOptions& o, Random& random) {
    for (auto& path : paths) {
        // A single point has no direction to turn back from.
        if (path.size() < 2 || !random.Chance(o.hookProbability)) continue;
        const Vec a = path[path.size() - 2], b = path.back();
        const double heading = std::atan2(b.y - a.y, b.x - a.x);
        // A turn of more than 90 degrees points the flick backwards, and the sign picks the side.
        // For a stroke running right, a turn of +120 degrees and length 40 add a point 20 to the
        // left and about 35 further down.
        const double turn = random.Sign() * random.Uniform(100, 150) * std::numbers::pi / 180.0;
        const double length = random.Uniform(o.minHookLength, o.maxHookLength);
        path.push_back({b.x + length * std::cos(heading + turn), b.y + length * std::sin(heading + turn)});
    }
}

void JoinPenLifts(Paths& paths, double probability, Random& random) {
    Paths joined;
    for (auto& path : paths) {
        if (!joined.empty() && random.Chance(probability)) {
            // Appending the points makes the pen travel straight from the old end to the new
            // start. Joins can chain, so three strokes may become one; the first path never draws
            // a chance.
            joined.back().insert(joined.back().end(), path.begin(), path.end());
        } else {
            joined.push_back(std::move(path));
        }
    }
    paths = std::move(joined);
}

// Fitting precedes resampling because shrinking afterwards would also shrink the point spacing.
// Noise follows resampling so that it affects the emitted points rather than the path they are
// taken from.
Strokes Finish(Paths paths, const VariantOptions& o, Random& random, bool noisy) {
    FitInBox(paths);
    for (auto& path : paths) path = Resample(path, o, random);
    if (noisy) AddNoise(paths, o.pointNoise, random);
    return ToStrokes(paths);
}

} // namespace

Strokes VariantSynthesiser::Clean(const Strokes& clean, Random& random) const {
    return Finish(ToPaths(clean), options_, random, false);
}

Strokes VariantSynthesiser::Affine(const Strokes& clean, Random& random) const {
    Paths paths = ToPaths(clean);
    MaybeSlip(paths, options_, random);
    Transform(paths, options_, random);
    return Finish(std::move(paths), options_, random, true);
}

Strokes VariantSynthesiser::Cursive(const Strokes& clean, Random& random) const {
    Paths paths = ToPaths(clean);
    MaybeSlip(paths, options_, random);
    Transform(paths, options_, random);
    // Hooks come after Transform, so their length is not scaled by it, though FitInBox may still
    // shrink them. They come before joining, so a hook at a joined pen lift stays inside the
    // longer stroke.
    AddHooks(paths, options_, random);
    JoinPenLifts(paths, random.Uniform(options_.minJoinProbability, options_.maxJoinProbability), random);
    return Finish(std::move(paths), options_, random, true);
}

// Each variant starts again from the clean strokes, not from the previous variant. They differ
// because the one generator runs on, so raising affineVariants also changes the cursive samples
// that follow.
std::vector<Strokes> VariantSynthesiser::Variants(const Strokes& clean, std::uint64_t seed) const {
    Random random(seed);
    std::vector<Strokes> variants{Clean(clean, random)};
    for (int i = 0; i < options_.affineVariants; ++i) variants.push_back(Affine(clean, random));
    for (int i = 0; i < options_.cursiveVariants; ++i) variants.push_back(Cursive(clean, random));
    return variants;
}

} // namespace scribo::dictdata
