#pragma once

#include <cstdint>

namespace scribo {

// What the recogniser makes of a run of strokes of the current group.
struct TReading {
    // How sure it is that the run is one character. Only comparisons between runs of the same
    // group matter, so the scale is the recogniser's own; higher means surer, 0 no reading at all.
    std::int64_t Confidence = 0;
    // Its best reading is a digit or a Latin letter: thin by nature (1, l, I), unlike a lone stroke
    // of a Chinese character.
    bool Latin = false;
    // Its best reading is a mark written small (a quote, a comma, a dot), which no run as high as
    // a character can be: two bars side by side (ll) read as a double quote.
    bool SmallMark = false;
};

// Tells the recognition-guided cut how the recogniser reads a run of strokes of the current group.
class TReadingJudge {
public:
    virtual TReading Read(int FirstStroke, int LastStroke) = 0;
    virtual ~TReadingJudge() = default;
};

} // namespace scribo
