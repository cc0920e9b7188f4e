#pragma once

#include "ink/InkLines.h"

#include <cstdint>
#include <vector>

namespace scribo::bench {

// One stroke of a written line and the character (its place in the line) it belongs to.
struct LineStroke {
    int Character = 0;
    InkStroke Points;
};

// How a writer varies a line; sizes in writing-area units, shares of the character size.
struct LineStyle {
    int minCharacters = 5, maxCharacters = 9;
    double minSize = 130, maxSize = 260;          // the line's character size (the sample frame)
    double sizeJitter = 0.15;                     // each character within ± this of it
    double minGap = 0.4, maxGap = 1.0;            // ink gap to the previous character
    double closeChance = 0.15;                    // a neighbour written close ...
    double minCloseGap = 0.15, maxCloseGap = 0.4; // ... this close
    double wideChance = 0.25;                     // a character drawn out sideways ...
    double minWide = 1.1, maxWide = 1.4;          // ... by this factor, its parts standing apart
    double drift = 0.06;                          // baseline moves up to this per character
    double maxSlantDegrees = 10;                  // one slant per line
    int pointStep = 4;                            // a tablet point every few units
};

// Lines of samples as a user writes them: each line draws its samples, size, slant and spacing
// from the seed, so the same seed gives the same lines.
class LineWriter {
public:
    LineWriter(const std::vector<InkSample>& samples, LineStyle style) : samples_(samples), style_(style) {}
    std::vector<LineStroke> Line(std::uint64_t seed) const;

private:
    const std::vector<InkSample>& samples_;
    LineStyle style_;
};

} // namespace scribo::bench
