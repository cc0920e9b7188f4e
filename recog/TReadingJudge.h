#pragma once

#include <cstdint>

namespace scribo {

// Tells the recognition-guided cut how sure the recogniser is that a run of strokes of the
// current group is one character. Only comparisons between runs of the same group matter, so the
// scale is the recogniser's own; higher means surer, 0 means no reading at all.
class TReadingJudge {
public:
    virtual std::int64_t Confidence(int FirstStroke, int LastStroke) = 0;
    virtual ~TReadingJudge() = default;
};

} // namespace scribo
