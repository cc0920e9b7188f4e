/*
 * Turns a text file of handwriting into samples, one line at a time. ParseInkLine cuts a line at
 * its tabs and semicolons, ParseStroke at spaces and commas, and one bad number or empty stroke
 * rejects the whole line. A file that cannot be opened gives an empty list.
 */
#include "tools/tabletsim/InkLines.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace scribo::tabletsim {

namespace {
bool ParseInt(std::string_view text, int& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number: "12a" stops early at the letter and fails.
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseStroke(std::string_view text, InkStroke& stroke) {
    std::istringstream in{std::string(text)};
    for (std::string pair; in >> pair;) {
        const auto comma = pair.find(',');
        InkPoint p;
        if (comma == std::string::npos || !ParseInt(std::string_view(pair).substr(0, comma), p.x) ||
            !ParseInt(std::string_view(pair).substr(comma + 1), p.y))
            return false;
        stroke.push_back(p);
    }
    return !stroke.empty();
}
} // namespace

bool ParseInkLine(const std::string& line, InkSample& sample) {
    if (line.empty() || line[0] == '#') return false;
    const auto tab1 = line.find('\t');
    if (tab1 == std::string::npos || tab1 == 0) return false;
    const auto tab2 = line.find('\t', tab1 + 1);
    const std::string_view strokes = std::string_view(line).substr(tab1 + 1, tab2 == std::string::npos ? std::string::npos : tab2 - tab1 - 1);
    // Replaces all of sample before the strokes are checked, so after a false return it may hold
    // part of a line.
    sample = InkSample{line.substr(0, tab1), {}};
    std::size_t start = 0;
    // With <= an empty last piece is parsed too: for "1,2;" start reaches 4, the size, and the
    // empty stroke fails the line. For "1,2" start becomes 4, past size 3, and the loop ends.
    while (start <= strokes.size()) {
        const auto end = std::min(strokes.find(';', start), strokes.size());
        InkStroke stroke;
        if (!ParseStroke(strokes.substr(start, end - start), stroke)) return false;
        sample.strokes.push_back(std::move(stroke));
        start = end + 1;
    }
    return !sample.strokes.empty();
}

std::vector<InkSample> ReadInkLines(const std::string& path) {
    std::vector<InkSample> samples;
    std::ifstream in(path);
    InkSample sample;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (ParseInkLine(line, sample)) samples.push_back(std::move(sample));
    }
    return samples;
}

} // namespace scribo::tabletsim
