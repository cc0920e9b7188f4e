#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/ByteIo.h"
#include "engine/DictionaryLayout.h"

namespace glyphex {

// A point of the 64 x 64 fine space.
struct FinePoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const FinePoint&) const = default;
};

// A packed fine template inside an image: Class, PointCount and 3 bytes per segment.
struct FineTemplateRef {
    std::uint16_t cls = 0;
    std::uint8_t pointCount = 0;
    const std::uint8_t* segments = nullptr;

    // Unpacks the segment end points: 6 bits each of start x, start y, end x, end y.
    void Decode(FinePoint* out) const {
        for (int s = 0; s < pointCount / 2; ++s) {
            const std::uint8_t* b = segments + 3 * s;
            const std::uint32_t v = b[0] | (b[1] << 8) | (static_cast<std::uint32_t>(b[2]) << 16);
            out[2 * s] = FinePoint{static_cast<std::int32_t>(v & 63), static_cast<std::int32_t>((v >> 6) & 63)};
            out[2 * s + 1] =
                FinePoint{static_cast<std::int32_t>((v >> 12) & 63), static_cast<std::int32_t>((v >> 18) & 63)};
        }
    }
};

// Reads the template at `offset` of `area` if its header and body fit.
inline bool ReadFineTemplate(std::span<const std::uint8_t> area, std::size_t offset, FineTemplateRef& out) {
    if (offset + 3 > area.size()) return false;
    const std::uint8_t* p = area.data() + offset;
    out.cls = LoadU16(p);
    out.pointCount = p[2];
    out.segments = p + 3;
    return FineTemplateBytes(out.pointCount) <= area.size() - offset;
}

// Walks the templates of one class: from `offset` while their Class equals the first one's.
// Stops at the end of the area or at a template that does not fit in it.
template <class Visit>
void ForEachFineTemplateOfClass(std::span<const std::uint8_t> area, std::int32_t offset, Visit visit) {
    if (offset < 0) return;
    FineTemplateRef t;
    auto pos = static_cast<std::size_t>(offset);
    if (!ReadFineTemplate(area, pos, t)) return;
    const std::uint16_t cls = t.cls;
    do {
        if (t.cls != cls) return;
        visit(t);
        pos += FineTemplateBytes(t.pointCount);
    } while (ReadFineTemplate(area, pos, t));
}

} // namespace glyphex
