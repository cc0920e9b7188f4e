#pragma once

#include <cstdint>
#include <vector>

#include "engine/Segments.h"

namespace glyphex {

// Templates in unpacked form, and their packing into the byte layout shared by the dictionary
// and the user stores.

struct CoarseTemplate {
    std::uint16_t cls = 0;
    std::vector<std::uint8_t> vector; // L bytes: projected component + 128
};

struct FineSegment {
    std::uint8_t x0 = 0, y0 = 0, x1 = 0, y1 = 0; // 0..63
};

struct FineTemplate {
    std::uint16_t cls = 0;
    std::vector<FineSegment> segments; // at least one, at most 127
};

// The fine template of a segment table (what the engine extracts from an ink).
FineTemplate FineTemplateFromSegments(std::uint16_t cls, const SegmentTable& table);

// Appends one fine template in the packed form (also the user fine store's entry form).
void AppendFineTemplate(const FineTemplate& t, std::vector<std::uint8_t>& out);

// Appends one coarse template (also the user coarse store's entry form).
void AppendCoarseTemplate(const CoarseTemplate& t, std::vector<std::uint8_t>& out);

} // namespace glyphex
