/*
 * Converts ink between the caller's flat 16-bit array and the working vector of pairs.
 */
#include "engine/Ink.h"

namespace glyphex {

std::size_t InkLength(const std::int16_t* ink) {
    // Only y values are tested, so a stroke end (-1, 0) does not stop the count: 5, 6, -1, 0, -1,
    // -1 gives 6.
    std::size_t n = 0;
    while (ink[n + 1] != -1) n += 2;
    return n + 2;
}

void CopyInk(const std::int16_t* ink, Ink& out) {
    const std::size_t pairs = InkLength(ink) / 2;
    out.resize(pairs);
    for (std::size_t i = 0; i + 1 < pairs; ++i) out[i] = Pair{ink[2 * i], ink[2 * i + 1]};
    // The caller's end pair may have any x, so it is replaced and not copied.
    out[pairs - 1] = kInkEnd;
}

Ink InkFromStrokes(const std::vector<std::vector<Pair>>& strokes) {
    Ink ink;
    for (const auto& stroke : strokes) {
        ink.insert(ink.end(), stroke.begin(), stroke.end());
        ink.push_back(kStrokeEnd);
    }
    ink.push_back(kInkEnd);
    return ink;
}

std::vector<std::int16_t> ToInkArray(const Ink& ink) {
    std::vector<std::int16_t> out;
    out.reserve(ink.size() * 2);
    for (Pair p : ink) {
        out.push_back(static_cast<std::int16_t>(p.x));
        out.push_back(static_cast<std::int16_t>(p.y));
    }
    return out;
}

} // namespace glyphex
