#pragma once

#include "engine/Ink.h"

namespace glyphex {

// Maps an ink onto the 64 x 64 coarse grid in place: first linearly onto a square 512 x 512 grid,
// then non-linearly so that columns and rows that hold much ink get more room (density
// equalisation). Repeated pairs are dropped on the way; the result keeps the ink format.
void CoarseNormalize(Ink& ink);

} // namespace glyphex
