/*
 * Integer geometry on ink boxes: whether two are far enough apart, and a box widened to a square.
 * Sizes are taken as absolute values, so a box stored with its ends swapped is measured too.
 */
#include "recog/BoxGeometry.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace scribo {
namespace {

// Moves the lower-valued end of a side by -grow and the other by +grow, whichever way round the
// side is stored.
void Stretch(std::int16_t& low, std::int16_t& high, int grow) {
    if (low <= high) {
        low = static_cast<std::int16_t>(low - grow);
        high = static_cast<std::int16_t>(high + grow);
    } else {
        low = static_cast<std::int16_t>(low + grow);
        high = static_cast<std::int16_t>(high - grow);
    }
}

} // namespace

bool IsApart(const TInkBox& A, const TInkBox& B, int Divisor) {
    if (Divisor == 0) {
        Divisor = 9;
    }
    // With divisor 9 and a wider width of 90 the limit is 30: a gap of 30 is not apart, 31 is.
    const int gapX = std::max(std::abs(A.Width()), std::abs(B.Width())) * 3 / Divisor;
    const int gapY = std::max(std::abs(A.Height()), std::abs(B.Height())) * 3 / 4;
    return (B.Right < A.Left && A.Left - B.Right > gapX) || (B.Left > A.Right && B.Left - A.Right > gapX) ||
           (B.Bottom < A.Top && A.Top - B.Bottom > gapY) || (B.Top > A.Bottom && B.Top - A.Bottom > gapY);
}

TInkBox MakeSquare(const TInkBox& Box) {
    const int w = std::abs(Box.Width());
    const int h = std::abs(Box.Height());
    // Half the difference goes on each end: 100 by 41 gives 29, so the height becomes 99.
    const int grow = std::abs(w - h) / 2;
    TInkBox result = Box;
    if (h < w) {
        Stretch(result.Top, result.Bottom, grow);
    } else {
        Stretch(result.Left, result.Right, grow);
    }
    return result;
}

} // namespace scribo
