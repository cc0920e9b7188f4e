#include "engine/DirectionMap.h"

#include <cstdlib>

namespace glyphex {
namespace {

std::uint8_t DiagonalBit(int sx, int sy) {
    if (sx > 0) return sy > 0 ? kSouthEast : kNorthEast;
    return sy > 0 ? kSouthWest : kNorthWest;
}

} // namespace

void DirectionMap::Build(const Ink& ink) {
    cells_.fill(0);
    for (std::size_t i = 0; i + 1 < ink.size(); ++i) {
        const Pair p = ink[i], q = ink[i + 1];
        if (!IsSample(p) || !IsSample(q)) continue;
        // Inside a stroke each piece stops one step short of its end, which the next piece marks;
        // the last piece of a stroke marks its end sample too.
        const bool lastOfStroke = i + 2 < ink.size() && ink[i + 2].x == -1;
        DrawPiece(p, q, lastOfStroke);
    }
}

// Bresenham walk along the major axis; a step that also moves along the minor axis is marked
// with the diagonal bit, the cell being marked before the minor coordinate changes.
void DirectionMap::DrawPiece(Pair p, Pair q, bool includeEnd) {
    const int sx = q.x < p.x ? -1 : 1;
    const int sy = q.y < p.y ? -1 : 1;
    const int adx = std::abs(q.x - p.x);
    const int ady = std::abs(q.y - p.y);
    if (adx >= ady) {
        const int endColumn = includeEnd ? q.x : q.x - sx;
        int err = adx / 2, row = p.y;
        for (int x = p.x; sx > 0 ? x <= endColumn : x >= endColumn; x += sx) {
            err += ady;
            if (err >= adx) {
                Mark(row, x, DiagonalBit(sx, sy));
                err -= adx;
                row += sy;
            } else {
                Mark(row, x, sx > 0 ? kEast : kWest);
            }
        }
    } else {
        const int endRow = includeEnd ? q.y : q.y - sy;
        int err = ady / 2, column = p.x;
        for (int y = p.y; sy > 0 ? y <= endRow : y >= endRow; y += sy) {
            err += adx;
            if (err >= ady) {
                Mark(y, column, DiagonalBit(sx, sy));
                err -= ady;
                column += sx;
            } else {
                Mark(y, column, sy > 0 ? kSouth : kNorth);
            }
        }
    }
}

} // namespace glyphex
