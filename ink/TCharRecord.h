#pragma once

#include "ink/TInkBox.h"

#include <cstdint>

namespace scribo {

// One character: a run of consecutive strokes (inclusive) and its bounding box.
struct TCharRecord {
    std::int32_t FirstStroke = 0;
    std::int32_t LastStroke = 0;
    TInkBox Box;

    friend constexpr bool operator==(const TCharRecord&, const TCharRecord&) = default;
};

} // namespace scribo
