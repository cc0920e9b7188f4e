#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/DictionaryLayout.h"
#include "engine/TemplatePacking.h"

namespace glyphex {

// Everything a dictionary holds. Codes must cover kClassCount classes; the matrix has
// vectorLength rows of featureCount int16 elements.
struct DictionaryContent {
    std::vector<std::uint16_t> codes;
    std::vector<std::int16_t> matrix;
    std::int32_t divisor = 1;
    std::int32_t vectorLength = 0;
    std::int32_t featureCount = 0;
    std::array<std::vector<CoarseTemplate>, kGroupCount> groups;
    std::vector<FineTemplate> fineTemplates; // any order; kept in order within each class
};

// Lays out a dictionary image: header, code table, fine index, matrix, fine block and coarse
// block. The fine templates of a class are stored together, classes in ascending order.
std::vector<std::uint8_t> WriteDictionary(const DictionaryContent& content);

} // namespace glyphex
