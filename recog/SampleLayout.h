#pragma once

#include "ink/InkLines.h"

#include <vector>

namespace scribo {

class TDataBuffer;

// One stroke as the pen would report it, in writing-area units, and the sample it came from.
struct PlacedStroke {
    int Sample = 0;
    InkStroke Points;
};

// Writes samples one after the other in rows of square cells, the way a user writes lines of
// characters on the writing area: each sample is scaled from the common frame of all of them into
// its cell (aspect kept, a margin of a sixth of the cell on each side), a row holds as many cells
// as fit in rowWidth, and rows lie one and a half cells apart. Each polyline is sampled every
// `step` units, since tablets report dense ink where the sample files are sparse.
std::vector<PlacedStroke> LayOutSideBySide(const std::vector<const InkSample*>& samples, int cellSize, int step,
                                           InkPoint origin = {0, 0}, int rowWidth = 1024);

// Feeds the strokes to the buffer with a pen-up after each.
void WriteStrokes(TDataBuffer& buffer, const std::vector<PlacedStroke>& strokes);

} // namespace scribo
