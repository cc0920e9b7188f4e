/*
 * Reads a word-frequency list line by line into entries and sums those entries into character
 * weights. Lines that do not parse are skipped silently, so callers get a shorter list instead of
 * an error; only a file that cannot be opened gives nullopt.
 */
#include "tools/dictdata/WordList.h"

#include "platform/Utf8.h"

#include <charconv>
#include <fstream>
#include <string_view>

namespace scribo::dictdata {

namespace {

// The next space-separated field of line from pos on; empty at the end.
std::string_view NextField(std::string_view line, std::size_t& pos) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t' || line[pos] == '\r')) ++pos;
    const std::size_t start = pos;
    while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t' && line[pos] != '\r') ++pos;
    return line.substr(start, pos - start);
}

} // namespace

std::vector<WordFrequency> ParseWordList(std::istream& in) {
    std::vector<WordFrequency> words;
    std::string line;
    while (std::getline(in, line)) {
        std::size_t pos = 0;
        const std::string_view word = NextField(line, pos);
        const std::string_view frequency = NextField(line, pos);
        WordFrequency entry;
        const auto [end, ec] = std::from_chars(frequency.data(), frequency.data() + frequency.size(), entry.frequency);
        // The number must fill its whole field, so "12x" and "3.5" are dropped, as are a missing,
        // overflowing, zero or negative frequency. The tag is optional.
        if (word.empty() || ec != std::errc() || end != frequency.data() + frequency.size() || entry.frequency <= 0)
            continue;
        entry.tag = std::string(NextField(line, pos));
        // word is a view into line, so it must be decoded before the next getline overwrites the
        // buffer.
        entry.word = platform::DecodeUtf8(word);
        words.push_back(std::move(entry));
    }
    return words;
}

std::optional<std::vector<WordFrequency>> ReadWordList(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return ParseWordList(in);
}

std::unordered_map<char32_t, double> CharacterFrequencies(const std::vector<WordFrequency>& words) {
    std::unordered_map<char32_t, double> frequencies;
    // A character repeated within a word counts each time: twice in a word of frequency 10 adds
    // 20.
    for (const auto& w : words)
        for (char32_t c : w.word) frequencies[c] += static_cast<double>(w.frequency);
    return frequencies;
}

} // namespace scribo::dictdata
