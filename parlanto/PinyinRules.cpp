/*
 * Turns a text of double-pinyin rules into a table from key pairs to syllable numbers, and that
 * table into the bytes PinyinKeyMap loads. Parsing first gathers syllables, initials and finals,
 * then combines each initial with each final and keeps the pairs that spell a listed syllable. A
 * syllable's place in the list is its identity: it determines the two-byte code written out, so
 * reordering the list changes the codes.
 */
#include "parlanto/PinyinRules.h"

#include <algorithm>
#include <sstream>

namespace scribo {

namespace {

constexpr int kCodeSpan = 94; // 0xA1..0xFE

// Splitting at white space also removes a carriage return at the line's end, and a blank line
// gives an empty list.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

} // namespace

// Index 100 is 1 * 94 + 6, so the bytes are A2 and A7 and the code is 0xA7A2, first byte low. The
// index must be below 94 * 94 = 8836, which ParsePinyinRules ensures for those it stores.
std::uint16_t SyllableCode(std::size_t index) {
    const auto first = static_cast<unsigned>(0xA1 + index / kCodeSpan);
    const auto second = static_cast<unsigned>(0xA1 + index % kCodeSpan);
    return static_cast<std::uint16_t>(first | (second << 8));
}

// The inverse of SyllableCode: A2 and A7 give 94 + 6 = 100. The result is not compared with any
// syllable list, so a caller must check it against the list's size.
std::optional<std::size_t> SyllableIndex(unsigned char first, unsigned char second) {
    if (first < 0xA1 || first > 0xFE || second < 0xA1 || second > 0xFE) return std::nullopt;
    return static_cast<std::size_t>((first - 0xA1) * kCodeSpan + (second - 0xA1));
}

std::optional<PinyinRules> ParsePinyinRules(std::string_view text, std::string* error) {
    PinyinRules rules;
    std::vector<std::pair<char, std::string>> initials;
    std::vector<std::pair<char, std::vector<std::string>>> finals;
    std::istringstream in{std::string(text)};
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        auto words = Words(line);
        if (words.empty() || words[0][0] == '#') continue;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (words[0] == "syllables") {
            rules.Syllables.insert(rules.Syllables.end(), words.begin() + 1, words.end());
        } else if (words[0] == "initial" && words.size() == 3 && words[1].size() == 1) {
            // A lone "-" means no initial, so the final's spelling must be a whole syllable by
            // itself.
            initials.emplace_back(words[1][0], words[2] == "-" ? "" : words[2]);
        } else if (words[0] == "final" && words.size() >= 3 && words[1].size() == 1) {
            finals.emplace_back(words[1][0], std::vector<std::string>(words.begin() + 2, words.end()));
        } else {
            Fail(error, where + "not understood: " + line);
            return std::nullopt;
        }
    }
    if (rules.Syllables.size() > kCodeSpan * kCodeSpan) {
        Fail(error, "too many syllables for two-byte codes");
        return std::nullopt;
    }
    auto indexOf = [&](const std::string& s) -> std::optional<std::size_t> {
        // The first match wins, so a syllable listed twice is known by its earlier index.
        auto it = std::find(rules.Syllables.begin(), rules.Syllables.end(), s);
        if (it == rules.Syllables.end()) return std::nullopt;
        return static_cast<std::size_t>(it - rules.Syllables.begin());
    };
    // Done after all lines are read, so the kinds of line may come in any order in the text.
    for (const auto& [firstKey, initial] : initials) {
        for (const auto& [secondKey, spellings] : finals) {
            for (const auto& final : spellings) {
                // Spellings are tried in the order written, and the first that forms a listed
                // syllable ends the search. With initial "n" and spellings "ui" and "v", a list
                // holding only "nv" gives "nv".
                if (auto index = indexOf(initial + final)) {
                    const auto keys = static_cast<std::uint16_t>(static_cast<unsigned char>(firstKey) |
                                                                 (static_cast<unsigned char>(secondKey) << 8));
                    rules.KeyPairs.emplace(keys, *index);
                    break;
                }
            }
        }
    }
    if (rules.KeyPairs.empty()) {
        Fail(error, "no key pair spells a syllable");
        return std::nullopt;
    }
    return rules;
}

// Writes four bytes a pair, low bytes first, as PinyinKeyMap::LoadBytes reads them. Keys 0x696E
// with index 100 become 6E 69 A2 A7.
std::string MszrBytes(const PinyinRules& rules) {
    std::string bytes;
    for (const auto& [keys, index] : rules.KeyPairs) {
        const std::uint16_t code = SyllableCode(index);
        bytes.push_back(static_cast<char>(keys & 0xFF));
        bytes.push_back(static_cast<char>(keys >> 8));
        bytes.push_back(static_cast<char>(code & 0xFF));
        bytes.push_back(static_cast<char>(code >> 8));
    }
    return bytes;
}

} // namespace scribo
