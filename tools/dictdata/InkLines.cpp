/*
 * Converts between the shared ink-line reader's samples and the dictionary tools' own sample type.
 * Reading is left to the shared functions and FromShared moves each result across; both sides use
 * the same stroke types, so only the field names change. Formatting is done here.
 */
#include "tools/dictdata/InkLines.h"

#include "ink/InkLines.h"

namespace scribo::dictdata {

namespace {

InkSample FromShared(scribo::InkSample&& shared) {
    return {std::move(shared.Label), std::move(shared.Strokes), std::move(shared.Source)};
}

} // namespace

std::optional<InkSample> ParseInkLine(std::string_view line) {
    auto shared = scribo::ParseInkLine(line);
    if (!shared) return std::nullopt;
    return FromShared(std::move(*shared));
}

// Points are parted by spaces and strokes by semicolons: (1,2)(3,4) and then (5,6) give "1,2
// 3,4;5,6" between the two tabs. Label and source go out unescaped, so neither may hold a tab.
std::string FormatInkLine(const InkSample& sample) {
    std::string out = sample.label + '\t';
    for (std::size_t s = 0; s < sample.strokes.size(); ++s) {
        if (s > 0) out += ';';
        for (std::size_t p = 0; p < sample.strokes[s].size(); ++p) {
            if (p > 0) out += ' ';
            out += std::to_string(sample.strokes[s][p].X) + ',' + std::to_string(sample.strokes[s][p].Y);
        }
    }
    out += '\t' + sample.source;
    return out;
}

std::optional<InkFile> ReadInkFile(const std::filesystem::path& path) {
    InkFile file;
    auto samples = scribo::ReadInkLines(path, &file.malformedLines);
    if (!samples) return std::nullopt;
    for (auto& s : *samples) file.samples.push_back(FromShared(std::move(s)));
    return file;
}

} // namespace scribo::dictdata
