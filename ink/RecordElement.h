#pragma once

#include "ink/TBufferElement.h"
#include "ink/TInkBox.h"

#include <cstdint>

namespace scribo::detail {

// Stroke and character records share one element layout: two indices, then the box.
inline TBufferElement RecordElement(std::int16_t first, std::int16_t second, const TInkBox& box) {
    TBufferElement e;
    e.Size = 6;
    e.Data = {first, second, box.Left, box.Top, box.Right, box.Bottom};
    return e;
}

inline TInkBox RecordBox(const TBufferElement& e) { return {e.Data[2], e.Data[3], e.Data[4], e.Data[5]}; }

} // namespace scribo::detail
