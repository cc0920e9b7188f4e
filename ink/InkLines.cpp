/*
 * Turns the text of ink-lines files into samples, one line at a time. ReadInkLines hands each line
 * to ParseInkLine, which cuts it at tabs, then at semicolons, and leaves each stroke to
 * ParseStroke. A bad number or point makes its stroke null and so rejects the whole line; no
 * partial sample gets out.
 */
#include "ink/InkLines.h"

#include <charconv>
#include <fstream>

namespace scribo {
namespace {

// Keeps empty parts, so "a;;b" gives three and an empty text gives one. The parts are views into
// text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the text: "12a", an empty text and a value too large for int all fail.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Points are separated by spaces; a doubled space is tolerated, a stroke without points is not.
std::optional<InkStroke> ParseStroke(std::string_view text) {
    InkStroke stroke;
    for (std::string_view pair : Split(text, ' ')) {
        if (pair.empty()) {
            continue;
        }
        const std::size_t comma = pair.find(',');
        if (comma == std::string_view::npos) {
            return std::nullopt;
        }
        const auto x = ParseInt(pair.substr(0, comma));
        // A second comma stays in the y part, so "1,2,3" fails here.
        const auto y = ParseInt(pair.substr(comma + 1));
        if (!x || !y) {
            return std::nullopt;
        }
        stroke.push_back({*x, *y});
    }
    if (stroke.empty()) {
        return std::nullopt;
    }
    return stroke;
}

} // namespace

bool IsBlankOrCommentLine(std::string_view line) {
    const auto first = line.find_first_not_of(" \t\r");
    return first == std::string_view::npos || line[first] == '#';
}

std::optional<InkSample> ParseInkLine(std::string_view line) {
    // The file is read in binary, so a CRLF line still ends in '\r', which would spoil its last
    // field.
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    if (IsBlankOrCommentLine(line)) {
        return std::nullopt;
    }
    const std::vector<std::string_view> fields = Split(line, '\t');
    if (fields.size() < 2 || fields[0].empty()) {
        return std::nullopt;
    }
    // The source is everything after the second tab.
    const std::size_t sourceStart = fields[0].size() + 1 + fields[1].size() + 1;
    // For "a\t1,2" the start is 6 but the size 5, hence the test: substr would throw.
    InkSample sample{
        std::string(fields[0]), {}, sourceStart <= line.size() ? std::string(line.substr(sourceStart)) : ""};
    for (std::string_view text : Split(fields[1], ';')) {
        auto stroke = ParseStroke(text);
        if (!stroke) {
            return std::nullopt;
        }
        sample.Strokes.push_back(std::move(*stroke));
    }
    return sample;
}

std::optional<std::vector<InkSample>> ReadInkLines(const std::filesystem::path& path, int* malformedLines) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::vector<InkSample> samples;
    for (std::string line; std::getline(file, line);) {
        if (auto sample = ParseInkLine(line)) {
            // ParseInkLine returns null for comments too, so they are told apart here. The count
            // is added to, not reset; the caller sets its start.
            samples.push_back(std::move(*sample));
        } else if (malformedLines && !IsBlankOrCommentLine(line)) {
            ++*malformedLines;
        }
    }
    return samples;
}

} // namespace scribo
