#pragma once

#include <string>
#include <vector>

namespace scribo::tabletsim {

struct InkPoint {
    int x = 0;
    int y = 0;
};
using InkStroke = std::vector<InkPoint>;

// One handwritten character of an ink-lines file: "<label>\t<strokes>\t<source>", strokes split
// by ';', points "x,y" split by spaces, y growing downwards.
struct InkSample {
    std::string label;
    std::vector<InkStroke> strokes;
};

// Reads every well-formed sample; comment lines and malformed lines are skipped.
std::vector<InkSample> ReadInkLines(const std::string& path);
// Parses one line into sample; false for comments and malformed lines.
bool ParseInkLine(const std::string& line, InkSample& sample);

} // namespace scribo::tabletsim
