#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace glyphex {

// One pair of an ink array. The caller hands in 16-bit pairs; the working copy widens them so
// that the normalisations can rewrite the ink in place without any intermediate overflow.
struct Pair {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Pair&) const = default;
};

inline constexpr Pair kStrokeEnd{-1, 0};
inline constexpr Pair kInkEnd{-1, -1};

// Any pair with y = -1 ends the array; otherwise x = -1 ends a stroke; everything else is a sample.
inline bool IsInkEnd(Pair p) { return p.y == -1; }
inline bool IsStrokeEnd(Pair p) { return p.x == -1 && p.y != -1; }
inline bool IsSample(Pair p) { return p.x != -1 && p.y != -1; }

// The working ink: pairs up to and including one final (-1, -1).
using Ink = std::vector<Pair>;

// Length of a caller's ink array in 16-bit values, the end pair included.
std::size_t InkLength(const std::int16_t* ink);

// Copies a caller's ink array into `out` (reusing its storage); the end pair becomes (-1, -1).
void CopyInk(const std::int16_t* ink, Ink& out);

// Builds a working ink from strokes of samples: (-1, 0) after every stroke, (-1, -1) at the end.
Ink InkFromStrokes(const std::vector<std::vector<Pair>>& strokes);

// The caller's format of an ink: 16-bit values, two per pair. Coordinates are taken as they are.
std::vector<std::int16_t> ToInkArray(const Ink& ink);

// Rewrites an ink in place while dropping repeated pairs: a sample equal to the last pair written
// and a stroke end right after a stroke end are skipped. The write position never passes the read
// position, so it can follow a reader over the same storage.
class CompactingWriter {
public:
    explicit CompactingWriter(Ink& ink) : ink_(ink) {}
    void Sample(Pair p) {
        if (pos_ > 0 && ink_[pos_ - 1] == p) return;
        ink_[pos_++] = p;
    }
    void StrokeEnd() {
        if (pos_ > 0 && IsStrokeEnd(ink_[pos_ - 1])) return;
        ink_[pos_++] = kStrokeEnd;
    }
    void Finish() {
        ink_[pos_++] = kInkEnd;
        ink_.resize(pos_);
    }

private:
    Ink& ink_;
    std::size_t pos_ = 0;
};

} // namespace glyphex
