#pragma once

#include <cstdint>
#include <vector>

#include "engine/FeaturePipeline.h"
#include "engine/TemplatePacking.h"
#include "tools/dictdata/ClassTable.h"
#include "tools/dictdata/StrokeLibrary.h"
#include "tools/dictdata/Strokes.h"
#include "tools/dictdata/VariantSynthesiser.h"

namespace scribo::dictgen {

// The synthesised samples of one class, reduced by the engine's own pipeline to what the
// dictionary is made of: scan features for the coarse stage and segment tables for the fine one.
struct TrainingClass {
    std::uint16_t cls = 0;
    int group = 0;
    std::vector<glyphex::Features> features;     // one per variant, the clean one first
    std::vector<glyphex::FineTemplate> segments; // one per variant that keeps any segment, same order
};

glyphex::Ink ToEngineInk(const dictdata::Strokes& strokes);

// Every class of the table that has strokes, in class order.
std::vector<TrainingClass> BuildTrainingSet(const std::vector<dictdata::CharClass>& table,
                                            const dictdata::StrokeLibrary& strokes,
                                            const dictdata::VariantOptions& variants, int threads);

} // namespace scribo::dictgen
