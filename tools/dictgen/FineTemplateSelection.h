#pragma once

#include <cstdint>
#include <vector>

#include "engine/TemplatePacking.h"

namespace scribo::dictgen {

struct FineSelectionOptions {
    int limit = 2;
    // A sample whose elastic distance to some chosen template is at most this is covered: the
    // engine's mean point cost, 1000 for a perfect match. Set high, so that a second template is
    // kept only for writings the clean one cannot reach at all (joined strokes that change the
    // segment count beyond the engine's reach) or matches very badly.
    std::int32_t covered = 20000;
    // Start from the sample closest on average to all others instead of the first one.
    bool startAtMedoid = false;
};

// The fine templates of one class out of its samples' segment tables: the first sample (the
// clean writing), then, while a sample is still far from every chosen template, the farthest
// one. Each template costs recognition time for every input whose point count is within reach,
// so a class gets a second form only where its writings really differ (joined strokes, a
// different segment count), not for every small wobble.
std::vector<glyphex::FineTemplate> SelectFineTemplates(const std::vector<glyphex::FineTemplate>& samples,
                                                       const FineSelectionOptions& options);

} // namespace scribo::dictgen
