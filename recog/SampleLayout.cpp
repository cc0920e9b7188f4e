/*
 * Turns sparse sample ink into pen input for a TDataBuffer. LayOutSideBySide scales and places the
 * samples, then densifies each polyline. Its strokes can go straight into the buffer through
 * WriteStrokes, or through PaceByHand, which respaces the points by time and adds the pen-up
 * reports itself. The sample index in each PlacedStroke lets PaceByHand tell a gap between
 * characters from one between strokes.
 */
#include "recog/SampleLayout.h"

#include "recog/TDataBuffer.h"

#include <algorithm>
#include <cmath>

namespace scribo {
namespace {

// The extent shared by all samples, so that a small character stays small beside a large one.
int CommonFrame(const std::vector<const InkSample*>& samples) {
    // Starting at 1 keeps the scale from dividing by zero when there are no samples or no ink.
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
        // The division truncates, so points may lie further apart than step: a length of 10 with
        // step 4 gives 2 pieces of 5. A repeated point still gives one piece.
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
    // With cellSize 96 the margin is 16 and 64 units remain; a frame of 128 gives scale 0.5, so
    // (128, 64) in the first cell at origin (0, 0) lands on (80, 48).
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
            // Densified after scaling, so that step counts writing-area units rather than sample
            // units.
            placed.push_back({static_cast<int>(s), Densify(scaled, step)});
        }
    }
    return placed;
}

std::vector<InkPoint> PaceByHand(const std::vector<PlacedStroke>& strokes, const HandPace& pace) {
    const double periodMs = 1000.0 / std::max(1, pace.ReportsPerSecond);
    // At least one report, so that no gap rounds away and joins two strokes; 150 ms at 100 reports
    // a second gives 15.
    const auto away = [&](int ms) { return static_cast<std::size_t>(std::max(1L, std::lround(ms / periodMs))); };
    std::vector<InkPoint> reports;
    for (std::size_t s = 0; s < strokes.size(); ++s) {
        const InkStroke& line = strokes[s].Points;
        if (line.empty()) continue;
        // Arc length along the polyline, to find where the pen is at a given time.
        std::vector<double> at{0};
        for (std::size_t i = 1; i < line.size(); ++i)
            at.push_back(at.back() + std::hypot(line[i].X - line[i - 1].X, line[i].Y - line[i - 1].Y));
        const double length = at.back();
        const double durationMs =
            std::max<double>(pace.MinStrokeMs, 1000.0 * length / std::max(1.0, pace.UnitsPerSecond));
        // With 10 ms a report, 300 units at 600 a second last 500 ms and give 51 reports, both
        // ends included. The minimum is two because TDataBuffer drops a stroke of one point.
        const int count = std::max(2, static_cast<int>(durationMs / periodMs) + 1);
        // The distance along the stroke never decreases, so the segment only moves forward from
        // one report to the next.
        std::size_t segment = 1;
        for (int r = 0; r < count; ++r) {
            // A hand speeds up and slows down smoothly (the minimum-jerk profile).
            const double t = std::min(1.0, r * periodMs / durationMs);
            // Half the time covers half the length, but the first tenth only 0.00856 of it, under
            // 3 units of 300.
            const double along = length * t * t * t * (10 - 15 * t + 6 * t * t);
            while (segment + 1 < line.size() && at[segment] < along) ++segment;
            InkPoint p = line.front();
            if (line.size() > 1) {
                const double span = at[segment] - at[segment - 1];
                // A repeated point makes a span of zero; f = 1 then takes the segment's end
                // instead of dividing by zero.
                const double f = span > 0 ? std::clamp((along - at[segment - 1]) / span, 0.0, 1.0) : 1.0;
                const InkPoint a = line[segment - 1], b = line[segment];
                p = {static_cast<int>(std::lround(a.X + f * (b.X - a.X))),
                     static_cast<int>(std::lround(a.Y + f * (b.Y - a.Y)))};
            }
            // Writing-area point (0, 0) means pen-up.
            reports.push_back({std::max(1, p.X), std::max(1, p.Y)});
        }
        const bool lastOfSample = s + 1 == strokes.size() || strokes[s + 1].Sample != strokes[s].Sample;
        reports.insert(reports.end(), away(lastOfSample ? pace.CharacterGapMs : pace.StrokeGapMs), InkPoint{});
    }
    return reports;
}

void WriteStrokes(TDataBuffer& buffer, const std::vector<PlacedStroke>& strokes) {
    for (const PlacedStroke& stroke : strokes) {
        for (const InkPoint& p : stroke.Points) {
            buffer.PutPoint(p.X, p.Y);
        }
        // PutPoint closes a stroke only on (0, 0); without it the next stroke would continue this
        // one.
        buffer.PutPoint(0, 0);
    }
}

} // namespace scribo
