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

namespace scribo::dictgen {

struct CompilerOptions {
    dictdata::VariantOptions variants;
    DiscriminantOptions discriminant;
    double unitsPerDeviation = 4.0; // projected units per within-class standard deviation
    int fineTemplatesPerClass = 4;
    int threads = 2;
};

// What went into a dictionary, for the build log and the tests.
struct CompileReport {
    int classes = 0; // classes with templates
    std::array<int, glyphex::kGroupCount> coarseTemplates{};
    int fineTemplates = 0;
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
