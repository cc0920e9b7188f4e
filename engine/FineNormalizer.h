#pragma once

#include "engine/Ink.h"

namespace glyphex {

// Maps an ink onto the 64 x 64 fine grid in place by equalising stroke crossings along each axis;
// one-sample strokes vanish and repeated pairs are dropped. The result keeps the ink format.
void FineNormalize(Ink& ink);

} // namespace glyphex
