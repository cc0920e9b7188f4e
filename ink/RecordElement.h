#pragma once

#include "ink/TBufferElement.h"
#include "ink/TInkBox.h"

#include <cstdint>

namespace scribo::detail {

// Stroke and character records share one element layout: two indices, then the box. The indices
// take two words each, low word first: a pen left lying on the tablet for a few minutes fills a
// group with more points than a 16-bit index can count.
inline constexpr int kRecordWords = 8;

inline TBufferElement RecordElement(std::int32_t first, std::int32_t second, const TInkBox& box) {
    auto low = [](std::int32_t v) { return static_cast<std::int16_t>(v & 0xFFFF); };
    auto high = [](std::int32_t v) { return static_cast<std::int16_t>(static_cast<std::uint32_t>(v) >> 16); };
    TBufferElement e;
    e.Size = kRecordWords;
    e.Data = {low(first), high(first), low(second), high(second), box.Left, box.Top, box.Right, box.Bottom};
    return e;
}

inline std::int32_t RecordIndex(const TBufferElement& e, int which) {
    const auto low = static_cast<std::uint16_t>(e.Data[2 * which]);
    const auto high = static_cast<std::uint16_t>(e.Data[2 * which + 1]);
    return static_cast<std::int32_t>(low | (static_cast<std::uint32_t>(high) << 16));
}

inline TInkBox RecordBox(const TBufferElement& e) { return {e.Data[4], e.Data[5], e.Data[6], e.Data[7]}; }

} // namespace scribo::detail
