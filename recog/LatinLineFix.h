#pragma once

#include "ink/TInkBox.h"

#include <cstdint>
#include <string>
#include <vector>

namespace scribo {

// Letters and digits written in a line, told apart by their size and their neighbours. The engine
// reads each character alone, scaled to a common size, so shapes that differ only in size or
// place come out at random: o, O, 0, ○ and a full stop are one circle to it, l, I and 1 one bar, c
// and C (s, u, v, w, x, z, ...) one shape. Against the line they are plain:
// - a circle or a bar among digits is a digit, among letters a letter; beside Chinese it stays
//   what the engine read;
// - a letter whose two cases share their shape is lower case when it is about as high as the
//   line's small letters (e, a, n), upper case when it is as high as its capitals and digits;
// - a bar among letters is I in a line of capitals, l in a line with small letters;
// - a piece as high as its neighbours read as a small mark (｀, ＇) is the digit or letter the
//   engine offered next.
// Results are the candidate strings of the line's characters in writing order (GBK, best first)
// and Boxes their ink; the form chosen is moved to the front of the candidates, or put there when
// the engine did not offer it and Range (GLYPHEX_RANGE_ bits) holds it.
void ApplyLatinLineFix(std::vector<std::string>& Results, const std::vector<TInkBox>& Boxes, std::uint16_t Range);

} // namespace scribo
