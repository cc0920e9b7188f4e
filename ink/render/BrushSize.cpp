/*
 * Maps the distance between points linearly to a brush size, then bounds it.
 */
#include "ink/render/BrushSize.h"

#include <algorithm>
#include <cmath>

namespace scribo {

namespace {
constexpr double kSpeedScale = 0.799;
constexpr double kSmallest = 2;
constexpr double kLargestStep = 4;
} // namespace

double NextBrushSize(int penWidth, double brushSize, double distance) {
    const double max = (penWidth * 35 + 50) * 0.1;
    const double d = brushSize == 0 ? 1 : distance;
    // For penWidth 5, max is 22.5, and distance 10 gives 23.5 - 12.5, about 11; at the distance
    // cap the result is 1, which the floor raises to 2.
    double size = max + 1 - std::min(d, max * kSpeedScale) / kSpeedScale;
    if (size <= kSmallest) size = kSmallest;
    if (brushSize != 0 && std::abs(size - brushSize) > kLargestStep)
        size = size > brushSize ? brushSize + kLargestStep : brushSize - kLargestStep;
    return size;
}

} // namespace scribo
