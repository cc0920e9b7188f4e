/*
 * Turns tab-separated ink lines into samples, and samples into the engine's flat 16-bit array.
 * ReadInkSample splits a line at tabs and its second field at semicolons, then has ParseStroke
 * read each piece as x,y pairs. Malformed lines are reported and passed over, so nullopt from the
 * reader means the input has ended.
 */
#include "tools/glyphex/InkLines.h"

#include <algorithm>
#include <iostream>
#include <sstream>

namespace scribo::tools {
namespace {

std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep)) parts.push_back(part);
    // getline gives no last empty part after a trailing separator. With this, a label followed by
    // a bare tab still counts as two fields and yields a sample without strokes.
    if (!text.empty() && text.back() == sep) parts.emplace_back();
    return parts;
}

std::optional<std::vector<InkPoint>> ParseStroke(const std::string& text) {
    std::vector<InkPoint> stroke;
    std::istringstream in(text);
    std::string pair;
    while (in >> pair) {
        InkPoint p;
        char comma = 0;
        std::istringstream pin(pair);
        if (!(pin >> p.x >> comma >> p.y) || comma != ',') return std::nullopt;
        stroke.push_back(p);
    }
    return stroke;
}

} // namespace

std::optional<InkSample> ReadInkSample(std::istream& in) {
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const auto fields = Split(line, '\t');
        if (fields.size() < 2) {
            std::cerr << "glyphex: skipping a line without strokes: " << line << '\n';
            continue;
        }
        InkSample sample{fields[0], {}, fields.size() > 2 ? fields[2] : "", line};
        bool ok = true;
        for (const std::string& s : Split(fields[1], ';')) {
            auto stroke = ParseStroke(s);
            if (!stroke) {
                ok = false;
                break;
            }
            // Empty pieces are dropped, not errors: "1,2;;3,4" gives two strokes.
            if (!stroke->empty()) sample.strokes.push_back(std::move(*stroke));
        }
        if (!ok) {
            std::cerr << "glyphex: skipping a line with a bad point: " << line << '\n';
            continue;
        }
        return sample;
    }
    return std::nullopt;
}

std::vector<std::int16_t> ToEngineInk(const InkSample& sample) {
    long minX = 0, minY = 0, maxV = 0;
    bool first = true;
    for (const auto& stroke : sample.strokes) {
        for (const InkPoint& p : stroke) {
            minX = first ? p.x : std::min(minX, p.x);
            minY = first ? p.y : std::min(minY, p.y);
            first = false;
        }
    }
    // Only negative minima shift the ink. A smallest x of -50 moves everything right by 50; a
    // smallest x of 120 stays at 120.
    minX = std::min(minX, 0L);
    minY = std::min(minY, 0L);
    for (const auto& stroke : sample.strokes) {
        for (const InkPoint& p : stroke) maxV = std::max({maxV, p.x - minX, p.y - minY});
    }
    // Integer division plus one rounds the divisor up far enough: a largest value of 40000 gives 1
    // + 1 = 2 and becomes 20000.
    const long scale = maxV > 32767 ? maxV / 32767 + 1 : 1;
    std::vector<std::int16_t> ink;
    for (const auto& stroke : sample.strokes) {
        for (const InkPoint& p : stroke) {
            ink.push_back(static_cast<std::int16_t>((p.x - minX) / scale));
            ink.push_back(static_cast<std::int16_t>((p.y - minY) / scale));
        }
        // No point can be taken for a marker, since the shifted coordinates are never negative.
        ink.insert(ink.end(), {-1, 0});
    }
    ink.insert(ink.end(), {-1, -1});
    return ink;
}

} // namespace scribo::tools
