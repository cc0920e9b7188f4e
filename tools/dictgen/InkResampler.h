#pragma once

#include <cstdint>

#include "tools/dictdata/Strokes.h"

namespace scribo::dictgen {

// Turns sparse polylines into ink as a tablet reports it: a point every few units along each
// stroke and a little noise on every point. Units are relative to the sample's own size, so any
// scale works.
struct ResampleOptions {
    double minSpacing = 0.006; // of the larger side of the bounding box
    double maxSpacing = 0.012;
    double noise = 0.004; // largest displacement, same unit
    // Chance that a pen lift is written through instead, joining two strokes with a straight run
    // as fast writers do; 0 keeps the strokes as they are.
    double joinProbability = 0;
};

dictdata::Strokes ResampleInk(const dictdata::Strokes& strokes, std::uint64_t seed,
                              const ResampleOptions& options = {});

} // namespace scribo::dictgen
