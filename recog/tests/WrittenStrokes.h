#pragma once

#include <utility>
#include <vector>

// Pen input as the tests write it: straight strokes sampled the way a tablet reports them.
namespace scribo::testing::strokes {

struct Line {
    int X0, Y0, X1, Y1;
};

// A straight stroke as 21 evenly spaced samples, without the pen-up.
inline std::vector<std::pair<int, int>> Samples(const Line& l) {
    std::vector<std::pair<int, int>> points;
    constexpr int kSamples = 20;
    for (int i = 0; i <= kSamples; ++i) {
        points.emplace_back(l.X0 + (l.X1 - l.X0) * i / kSamples, l.Y0 + (l.Y1 - l.Y0) * i / kSamples);
    }
    return points;
}

// A cross: two strokes inside a 200-unit box at (x, y).
inline std::vector<Line> Cross(int x, int y) {
    return {{x, y + 100, x + 200, y + 100}, {x + 100, y, x + 100, y + 200}};
}

template <typename Sink> void Write(Sink&& put, const std::vector<Line>& strokes) {
    for (const Line& l : strokes) {
        for (const auto& [x, y] : Samples(l)) put(x, y);
        put(0, 0);
    }
}

} // namespace scribo::testing::strokes
