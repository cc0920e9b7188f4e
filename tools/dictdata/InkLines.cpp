#include "tools/dictdata/InkLines.h"

#include <charconv>
#include <fstream>

namespace scribo::dictdata {

namespace {

bool IsBlankOrComment(std::string_view line) {
    const auto first = line.find_first_not_of(" \t\r");
    return first == std::string_view::npos || line[first] == '#';
}

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<InkStroke> ParseStroke(std::string_view text) {
    InkStroke stroke;
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto end = text.find(' ', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view point = text.substr(pos, end - pos);
        pos = end + 1;
        if (point.empty()) continue;
        const auto comma = point.find(',');
        if (comma == std::string_view::npos) return std::nullopt;
        const auto x = ParseInt(point.substr(0, comma));
        const auto y = ParseInt(point.substr(comma + 1));
        if (!x || !y) return std::nullopt;
        stroke.push_back({*x, *y});
    }
    if (stroke.empty()) return std::nullopt;
    return stroke;
}

} // namespace

std::optional<InkSample> ParseInkLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (IsBlankOrComment(line)) return std::nullopt;
    const auto tab1 = line.find('\t');
    if (tab1 == std::string_view::npos || tab1 == 0) return std::nullopt;
    const auto tab2 = line.find('\t', tab1 + 1);
    InkSample sample;
    sample.label = std::string(line.substr(0, tab1));
    const std::string_view strokes =
        line.substr(tab1 + 1, tab2 == std::string_view::npos ? std::string_view::npos : tab2 - tab1 - 1);
    if (tab2 != std::string_view::npos) sample.source = std::string(line.substr(tab2 + 1));
    std::size_t pos = 0;
    while (pos <= strokes.size()) {
        auto end = strokes.find(';', pos);
        if (end == std::string_view::npos) end = strokes.size();
        auto stroke = ParseStroke(strokes.substr(pos, end - pos));
        if (!stroke) return std::nullopt;
        sample.strokes.push_back(std::move(*stroke));
        pos = end + 1;
    }
    return sample;
}

std::string FormatInkLine(const InkSample& sample) {
    std::string out = sample.label + '\t';
    for (std::size_t s = 0; s < sample.strokes.size(); ++s) {
        if (s > 0) out += ';';
        for (std::size_t p = 0; p < sample.strokes[s].size(); ++p) {
            if (p > 0) out += ' ';
            out += std::to_string(sample.strokes[s][p].x) + ',' + std::to_string(sample.strokes[s][p].y);
        }
    }
    out += '\t' + sample.source;
    return out;
}

std::optional<InkFile> ReadInkFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    InkFile file;
    std::string line;
    while (std::getline(in, line)) {
        if (auto sample = ParseInkLine(line)) {
            file.samples.push_back(std::move(*sample));
        } else if (!IsBlankOrComment(line)) {
            ++file.malformedLines;
        }
    }
    return file;
}

} // namespace scribo::dictdata
