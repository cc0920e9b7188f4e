/*
 * Reduces the direction map to counters by walking fixed lines inwards from its edges. The lines
 * are laid out once, at compile time, as a start cell, a step and a length. Each line adds to the
 * counters at most twice: at the first inked cell it meets and at the start of the next separate
 * run.
 */
#include "engine/ScanFeatures.h"

namespace glyphex {
namespace {

struct ScanLine {
    std::int16_t start;
    std::int16_t step;
    std::int16_t cells;
    std::int16_t base; // block + slot
};

constexpr int kLines = 64 * 12;

// Side scans cover half the width or height, diagonal scans at most half a diagonal; eight
// neighbouring lines share a side slot and sixteen a diagonal slot.
constexpr std::array<ScanLine, kLines> MakeScanLines() {
    std::array<ScanLine, kLines> lines{};
    int n = 0;
    auto add = [&](int start, int step, int cells, int base) {
        lines[n++] = ScanLine{static_cast<std::int16_t>(start), static_cast<std::int16_t>(step),
                              static_cast<std::int16_t>(cells), static_cast<std::int16_t>(base)};
    };
    for (int i = 0; i < 64; ++i) {
        // For i = 40, h is 20 and q is 2: the diagonal going down-right from the left edge gets 12
        // cells, rows 40 to 51, and stays inside the map.
        const int h = i / 2, q = i / 16;
        const int left = i * 64, right = i * 64 + 63, top = i, bottom = 63 * 64 + i;
        add(left, 1, 32, i / 8);
        add(top, 64, 32, 8 + i / 8);
        add(right, -1, 32, 16 + i / 8);
        add(bottom, -64, 32, 24 + i / 8);
        add(left, 65, 32 - h, 512 + 3 - q);
        add(top, 65, 32 - h, 512 + 4 + q);
        add(top, 63, h + 1, 512 + 8 + q);
        add(right, 63, 32 - h, 512 + 12 + q);
        add(bottom, -65, h + 1, 512 + 16 + q);
        add(right, -65, h + 1, 512 + 23 - q);
        add(left, -63, h + 1, 512 + 24 + q);
        add(bottom, -63, 32 - h, 512 + 28 + q);
    }
    return lines;
}

constexpr std::array<ScanLine, kLines> kScanLines = MakeScanLines();

void Count(Features& features, int base, int layer, std::uint8_t bits) {
    for (int d = 0; d < 8; ++d) {
        // Base 3, layer 1 and bit 2 give index 3 + 256 + 64 = 323. The highest, 543 + 256 + 224 =
        // 1023, is the last counter.
        if (bits & (1u << d)) ++features[base + layer * 256 + d * 32];
    }
}

void Scan(const std::uint8_t* cells, const ScanLine& line, Features& features) {
    bool found = false;
    int cell = line.start;
    for (int c = 0; c < line.cells; ++c, cell += line.step) {
        const std::uint8_t bits = cells[cell];
        if (bits == 0) continue;
        if (!found) {
            Count(features, line.base, 0, bits);
            // A second run needs an empty cell just before it: cells 0, 3, 3, 0, 1 count 3 in
            // layer 0 and 1 in layer 1. Looking one step back stays on the line, because found is
            // set only by an earlier cell.
            found = true;
        } else if (cells[cell - line.step] == 0) {
            Count(features, line.base, 1, bits);
            return;
        }
    }
}

} // namespace

void ComputeScanFeatures(const DirectionMap& map, Features& features) {
    // Scan only increments, so counts from a previous map must be cleared first.
    features.fill(0);
    const std::uint8_t* cells = map.Cells().data();
    for (const ScanLine& line : kScanLines) Scan(cells, line, features);
}

} // namespace glyphex
