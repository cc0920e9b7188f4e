#pragma once

#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace scribo::dictdata {

// One line of a word-frequency dictionary in jieba's form: word, frequency, part of speech.
struct WordFrequency {
    std::u32string word;
    long long frequency = 0;
    std::string tag;

    // jieba tags person names nr, with nrt and nrfg for transliterated and other names.
    bool IsPersonName() const { return tag.rfind("nr", 0) == 0; }
};

std::vector<WordFrequency> ParseWordList(std::istream& in);
std::optional<std::vector<WordFrequency>> ReadWordList(const std::filesystem::path& path);

// How often each character occurs, summed over all words weighted by their frequency.
std::unordered_map<char32_t, double> CharacterFrequencies(const std::vector<WordFrequency>& words);

} // namespace scribo::dictdata
