#pragma once

#include "tools/dictdata/Random.h"
#include "tools/dictdata/Strokes.h"

#include <cstdint>
#include <vector>

namespace scribo::dictdata {

// The ranges a synthesised sample is drawn from. Distances are in units of the 1024 box.
struct VariantOptions {
    int affineVariants = 8;
    int cursiveVariants = 8;
    double minSpacing = 8; // a tablet reports a point every 8-15 units at writing speed
    double maxSpacing = 15;
    double pointNoise = 1.5;
    double maxShift = 60;
    double minScale = 0.8;
    double maxScale = 1.1;
    double maxRotationDegrees = 8;
    double maxShear = 0.15;
    double minAspect = 0.8;
    double maxAspect = 1.25;
    double hookProbability = 0.3; // per stroke end, in cursive variants
    double minHookLength = 20;
    double maxHookLength = 60;
    double minJoinProbability = 0.2; // each cursive variant draws its own rate of joined pen lifts
    double maxJoinProbability = 0.7;
    double slipProbability = 0.15; // per variant: two neighbouring strokes written in swapped order
};

// Turns clean centre lines into the kind of ink a pen tablet delivers, for training. The same
// strokes and seed always give the same samples.
class VariantSynthesiser {
public:
    explicit VariantSynthesiser(VariantOptions options = {}) : options_(options) {}

    // The clean strokes at tablet density, then the affine variants, then the cursive ones.
    std::vector<Strokes> Variants(const Strokes& clean, std::uint64_t seed) const;

    Strokes Clean(const Strokes& clean, Random& random) const;
    // Moved, scaled, rotated, sheared and stretched; stroke count unchanged unless a slip swaps.
    Strokes Affine(const Strokes& clean, Random& random) const;
    // As Affine, plus hooks at stroke ends and pen lifts joined by straight runs.
    Strokes Cursive(const Strokes& clean, Random& random) const;

    const VariantOptions& Options() const { return options_; }

private:
    VariantOptions options_;
};

} // namespace scribo::dictdata
