/*
 * Reads ink lines through ParseInkLine and converts the samples for the engine. ReadInkSample
 * pairs each parsed sample with its text, and ToEngineInk shifts, scales and flattens the strokes
 * into one array.
 */
#include "tools/glyphex/SampleReader.h"

#include <algorithm>
#include <iostream>

namespace scribo::tools {

std::optional<ReadSample> ReadInkSample(std::istream& in) {
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // The stored line has already lost its carriage return, so it can be written out again
        // with a plain newline.
        if (auto sample = ParseInkLine(line)) return ReadSample{std::move(*sample), line};
        std::cerr << "glyphex: skipping a line that is not a sample: " << line << '\n';
    }
    return std::nullopt;
}

std::vector<std::int16_t> ToEngineInk(const InkSample& sample) {
    long minX = 0, minY = 0, maxV = 0;
    bool first = true;
    for (const auto& stroke : sample.Strokes) {
        for (const InkPoint& p : stroke) {
            minX = first ? p.X : std::min<long>(minX, p.X);
            minY = first ? p.Y : std::min<long>(minY, p.Y);
            first = false;
        }
    }
    minX = std::min(minX, 0L);
    minY = std::min(minY, 0L);
    for (const auto& stroke : sample.Strokes) {
        for (const InkPoint& p : stroke) maxV = std::max({maxV, p.X - minX, p.Y - minY});
    }
    // Both axes share one divisor, which keeps the proportions. For x from -200 to 65400 the
    // largest shifted value is 65600, the divisor 2 + 1 = 3 and the result 21866.
    const long scale = maxV > 32767 ? maxV / 32767 + 1 : 1;
    std::vector<std::int16_t> ink;
    for (const auto& stroke : sample.Strokes) {
        for (const InkPoint& p : stroke) {
            ink.push_back(static_cast<std::int16_t>((p.X - minX) / scale));
            ink.push_back(static_cast<std::int16_t>((p.Y - minY) / scale));
        }
        ink.insert(ink.end(), {-1, 0});
    }
    ink.insert(ink.end(), {-1, -1});
    return ink;
}

} // namespace scribo::tools
