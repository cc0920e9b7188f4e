/*
 * Turns a segment table into a fine template, and appends fine and coarse templates to a byte
 * buffer, each behind a three-byte head.
 */
#include "engine/TemplatePacking.h"

#include "engine/ByteIo.h"

namespace glyphex {

void AppendFineTemplate(const FineTemplate& t, std::vector<std::uint8_t>& out) {
    out.push_back(static_cast<std::uint8_t>(t.cls));
    out.push_back(static_cast<std::uint8_t>(t.cls >> 8));
    // Counts end points, not segments; the user store steps to the next entry by it. 127 segments
    // give 254, the most that fits.
    out.push_back(static_cast<std::uint8_t>(2 * t.segments.size()));
    for (const FineSegment& s : t.segments) {
        // The masks keep a value above 63 out of its neighbour's bits. (1,2)-(3,4) gives 0x103081,
        // stored as 81 30 10.
        const std::uint32_t v = (s.x0 & 63u) | ((s.y0 & 63u) << 6) | ((s.x1 & 63u) << 12) | ((s.y1 & 63u) << 18);
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
        out.push_back(static_cast<std::uint8_t>(v >> 16));
    }
}

void AppendCoarseTemplate(const CoarseTemplate& t, std::vector<std::uint8_t>& out) {
    out.push_back(static_cast<std::uint8_t>(t.cls));
    out.push_back(static_cast<std::uint8_t>(t.cls >> 8));
    out.push_back(1);
    // No length is stored, so a vector of another size would misalign the entries after it.
    out.insert(out.end(), t.vector.begin(), t.vector.end());
}

FineTemplate FineTemplateFromSegments(std::uint16_t cls, const SegmentTable& table) {
    FineTemplate t{cls, {}};
    for (int s = 0; s < table.count; ++s) {
        const Segment& g = table.segments[s];
        t.segments.push_back(FineSegment{static_cast<std::uint8_t>(g.start.x), static_cast<std::uint8_t>(g.start.y),
                                         static_cast<std::uint8_t>(g.end.x), static_cast<std::uint8_t>(g.end.y)});
    }
    return t;
}

} // namespace glyphex
