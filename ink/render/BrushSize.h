#pragma once

namespace scribo {

// The size the brush eases towards for the next segment: slow movement thickens the brush up to
// Max + 1, fast movement thins it down to 2, where Max = (penWidth * 35 + 50) / 10. A brush that
// is already drawing (brushSize > 0) changes by at most 4 per point, so a sudden jerk does not
// blot or break the stroke; at the start of a stroke (brushSize 0) the distance counts as 1.
double NextBrushSize(int penWidth, double brushSize, double distance);

} // namespace scribo
