#pragma once

#include <array>
#include <cstdint>

namespace scribo {

// The record every buffer operation exchanges: Size meaningful 16-bit words (2 for a point, 8 for
// a stroke or a character).
struct TBufferElement {
    static constexpr int kMaxWords = 8;

    std::int32_t Size = 0;
    std::array<std::int16_t, kMaxWords> Data{};
};

} // namespace scribo
