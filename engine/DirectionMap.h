#pragma once

#include <array>
#include <cstdint>

#include "engine/Ink.h"

namespace glyphex {

// Direction bits of pen travel (y grows downward), bit number d = 0..7 clockwise from east.
enum DirectionBit : std::uint8_t {
    kEast = 0x01,
    kSouthEast = 0x02,
    kSouth = 0x04,
    kSouthWest = 0x08,
    kWest = 0x10,
    kNorthWest = 0x20,
    kNorth = 0x40,
    kNorthEast = 0x80,
};

// 64 x 64 cells, each holding the direction bits of every stroke piece drawn through it.
// Cell number = row * 64 + column.
class DirectionMap {
public:
    static constexpr int kSize = 64;

    // Draws every piece between consecutive samples of a coarse-normalised ink.
    void Build(const Ink& ink);

    std::uint8_t At(int row, int column) const { return cells_[row * kSize + column]; }
    const std::array<std::uint8_t, kSize * kSize>& Cells() const { return cells_; }

private:
    void DrawPiece(Pair p, Pair q, bool includeEnd);
    void Mark(int row, int column, std::uint8_t bit) { cells_[row * kSize + column] |= bit; }

    std::array<std::uint8_t, kSize * kSize> cells_{};
};

} // namespace glyphex
