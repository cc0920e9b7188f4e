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

// How a hand moves the pen. A tablet reports the pen by time, at its rate, not by distance: a
// stroke lasts as long as the hand takes to draw it, a dot as long as the pen rests on the
// tablet (a tenth of a second or more), and the pen moves slowly at both ends of a stroke, where
// the reports crowd. Gaps are in milliseconds, so the rate changes the reports but never what is
// written.
struct HandPace {
    int ReportsPerSecond = 100;
    double UnitsPerSecond = 600; // mean pen speed along a stroke, writing-area units
    int MinStrokeMs = 100;       // the shortest touch of the pen (a dot)
    int StrokeGapMs = 150;       // pen lifted between the strokes of a character
    int CharacterGapMs = 250;    // and between two characters, shorter than the recognition pause
};

// The reports a tablet sends while a hand writes the strokes: one point per report, (0, 0) for the
// pen away. Each stroke ends with its pen-up reports (the character gap after the last stroke of a
// sample, the stroke gap after the others), so strokes follow strokes as written.
std::vector<InkPoint> PaceByHand(const std::vector<PlacedStroke>& strokes, const HandPace& pace);

// Feeds the strokes to the buffer with a pen-up after each.
void WriteStrokes(TDataBuffer& buffer, const std::vector<PlacedStroke>& strokes);

} // namespace scribo
