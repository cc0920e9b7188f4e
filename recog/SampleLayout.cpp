#include "recog/SampleLayout.h"

#include "recog/TDataBuffer.h"

#include <algorithm>
#include <cmath>

namespace scribo {
namespace {

// The extent shared by all samples, so that a small character stays small beside a large one.
int CommonFrame(const std::vector<const InkSample*>& samples) {
    int frame = 1;
    for (const InkSample* sample : samples) {
        for (const InkStroke& stroke : sample->Strokes) {
            for (const InkPoint& p : stroke) {
                frame = std::max({frame, p.X, p.Y});
            }
        }
    }
    return frame;
}

InkStroke Densify(const InkStroke& polyline, int step) {
    InkStroke dense;
    if (polyline.empty()) {
        return dense;
    }
    dense.push_back(polyline.front());
    for (std::size_t i = 1; i < polyline.size(); ++i) {
        const InkPoint a = polyline[i - 1];
        const InkPoint b = polyline[i];
        const double length = std::hypot(b.X - a.X, b.Y - a.Y);
        const int pieces = std::max(1, static_cast<int>(length / std::max(1, step)));
        for (int k = 1; k <= pieces; ++k) {
            const double t = static_cast<double>(k) / pieces;
            dense.push_back({static_cast<int>(std::lround(a.X + t * (b.X - a.X))),
                             static_cast<int>(std::lround(a.Y + t * (b.Y - a.Y)))});
        }
    }
    return dense;
}

} // namespace

std::vector<PlacedStroke> LayOutSideBySide(const std::vector<const InkSample*>& samples, int cellSize, int step,
                                           InkPoint origin, int rowWidth) {
    const int frame = CommonFrame(samples);
    const int margin = cellSize / 6;
    const double scale = static_cast<double>(cellSize - 2 * margin) / frame;
    const int perRow = std::max(1, (rowWidth - origin.X) / cellSize);
    std::vector<PlacedStroke> placed;
    for (std::size_t s = 0; s < samples.size(); ++s) {
        const int column = static_cast<int>(s) % perRow;
        const int row = static_cast<int>(s) / perRow;
        const int left = origin.X + column * cellSize + margin;
        const int top = origin.Y + row * cellSize * 3 / 2 + margin;
        for (const InkStroke& stroke : samples[s]->Strokes) {
            InkStroke scaled;
            for (const InkPoint& p : stroke) {
                // Writing-area point (0, 0) means pen-up, so nothing may land on it.
                scaled.push_back({std::max(1, left + static_cast<int>(std::lround(p.X * scale))),
                                  std::max(1, top + static_cast<int>(std::lround(p.Y * scale)))});
            }
            placed.push_back({static_cast<int>(s), Densify(scaled, step)});
        }
    }
    return placed;
}

void WriteStrokes(TDataBuffer& buffer, const std::vector<PlacedStroke>& strokes) {
    for (const PlacedStroke& stroke : strokes) {
        for (const InkPoint& p : stroke.Points) {
            buffer.PutPoint(p.X, p.Y);
        }
        buffer.PutPoint(0, 0);
    }
}

} // namespace scribo
