#pragma once

#include "ink/TInkBox.h"

namespace scribo {

// True when A and B are far enough apart to be separate characters: the gap between them exceeds
// 3/Divisor of the wider width horizontally, or 3/4 of the taller height vertically. Boxes that
// overlap or touch are never apart. Divisor 0 stands for the usual 9.
bool IsApart(const TInkBox& A, const TInkBox& B, int Divisor);

// The box grown on its shorter side, about its centre, until both sides are equal (to within the
// rounding of half the difference).
TInkBox MakeSquare(const TInkBox& Box);

} // namespace scribo
