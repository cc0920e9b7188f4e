#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/DictionaryWriter.h"
#include "tools/dictdata/ClassTable.h"
#include "tools/dictdata/StrokeLibrary.h"
#include "tools/dictdata/VariantSynthesiser.h"
#include "tools/dictgen/DiscriminantAnalysis.h"
#include "tools/dictgen/FineTemplateSelection.h"
#include "tools/dictgen/TrainingSet.h"

namespace scribo::dictgen {

// The synthesiser's ranges with denser, noisier sampling than its defaults: tablets report a point
// every few milliseconds with some jitter, and the direction features of such ink differ from
// those of smooth sparse lines (measured in docs/dictionary.md).
inline dictdata::VariantOptions TrainingVariants() {
    dictdata::VariantOptions v;
    v.minSpacing = 4;
    v.maxSpacing = 12;
    v.pointNoise = 4;
    return v;
}

struct CompilerOptions {
    dictdata::VariantOptions variants = TrainingVariants();
    DiscriminantOptions discriminant;
    // Projected units per within-class standard deviation. Besides keeping the components inside
    // the clamp range, this sets the size of the coarse distances and so their weight against the
    // fine distances when the engine merges both into one score.
    double unitsPerDeviation = 3.0;
    FineSelectionOptions fine;
    OtherOrderSource otherOrders;
    int threads = 2;
};

// What went into a dictionary, for the build log and the tests.
struct CompileReport {
    int classes = 0; // classes with templates
    std::array<int, glyphex::kGroupCount> coarseTemplates{};
    int fineTemplates = 0;
    int otherOrderTemplates = 0;     // of fineTemplates
    int otherOrderFromOurShapes = 0; // of otherOrderTemplates
    std::int32_t divisor = 0;
    std::int32_t vectorLength = 0;
    double clampedShare = 0; // of the training samples' projected components
    std::string ToText() const;
};

struct CompiledDictionary {
    glyphex::DictionaryContent content;
    CompileReport report;
};

CompiledDictionary CompileDictionary(const std::vector<dictdata::CharClass>& table,
                                     const dictdata::StrokeLibrary& strokes, const CompilerOptions& options);

} // namespace scribo::dictgen
