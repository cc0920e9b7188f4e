#pragma once

#include <cstdint>
#include <vector>

#include "engine/FeaturePipeline.h"
#include "engine/TemplatePacking.h"
#include "tools/dictdata/ClassTable.h"
#include "tools/dictdata/KanjiVgStrokes.h"
#include "tools/dictdata/StrokeOrder.h"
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
    // The class written in another standard order than ours (clean, at tablet density); empty
    // when the second source writes it as we do or does not hold it.
    std::vector<glyphex::FineTemplate> otherOrders;
    bool otherOrderFromOurShapes = false;
};

glyphex::Ink ToEngineInk(const dictdata::Strokes& strokes);

// Where the other standard stroke orders come from and which of them to keep.
struct OtherOrderSource {
    enum class Keep { None, OurShapes, All };
    const dictdata::KanjiVgStrokes* strokes = nullptr;
    dictdata::StrokeOrderOptions order;
    Keep keep = Keep::All;
    // Where the source gives no other order, a crossing horizontal and vertical the other way round.
    bool crossingRule = false;
};

// Every class of the table that has strokes, in class order.
std::vector<TrainingClass> BuildTrainingSet(const std::vector<dictdata::CharClass>& table,
                                            const dictdata::StrokeLibrary& strokes,
                                            const dictdata::VariantOptions& variants, int threads,
                                            const OtherOrderSource& other = {});

} // namespace scribo::dictgen
