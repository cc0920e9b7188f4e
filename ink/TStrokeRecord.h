#pragma once

#include "ink/TInkBox.h"

#include <cstdint>

namespace scribo {

// One stroke: a run of the point buffer and its bounding box.
struct TStrokeRecord {
    std::int32_t FirstPoint = 0; // index of the stroke's first point
    std::int32_t EndPoint = 0;   // index of its end-of-stroke marker, set when the stroke ends
    TInkBox Box;

    friend constexpr bool operator==(const TStrokeRecord&, const TStrokeRecord&) = default;
};

} // namespace scribo
