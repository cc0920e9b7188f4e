#pragma once

#include <array>
#include <cstdint>

#include "engine/FineTemplate.h"
#include "engine/Ink.h"

namespace glyphex {

struct Segment {
    FinePoint start, end;
    std::int32_t length = 0;
    std::int32_t angle = 0; // degrees counter-clockwise from east, y up, 1..360
    bool removed = false;
};

// The segments of one character, in stroke order.
struct SegmentTable {
    static constexpr int kCapacity = 75;
    std::array<Segment, kCapacity> segments;
    int count = 0;
};

// Segment end points as the matcher compares them: start and end of every segment in order.
struct PointRecord {
    static constexpr int kCapacity = 2 * SegmentTable::kCapacity;
    std::array<FinePoint, kCapacity> points;
    int count = 0;
};

// Length of a-b from the secant and arctangent tables.
std::int32_t SegmentLength(FinePoint a, FinePoint b);
// Direction of travel a to b in degrees clockwise from east with y downward, 0..359.
std::int32_t SegmentDirection(FinePoint a, FinePoint b);

// Reduces every stroke of a fine-normalised ink to straight segments: split at corners and hooks,
// merge neighbours with close angles or very different lengths, drop up-left pieces.
void ExtractSegments(const Ink& ink, SegmentTable& table);

void ToPointRecord(const SegmentTable& table, PointRecord& record);

} // namespace glyphex
