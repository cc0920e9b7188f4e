#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace scribo::dictdata {

// Simplified to traditional Chinese from OpenCC's tables in their text form (one entry a line:
// simplified TAB traditional forms separated by spaces, the usual form first). Whole phrases are
// matched first, longest first, because a character's traditional form depends on its word
// (头发 → 頭髮 but 发展 → 發展); characters outside any phrase take their usual form.
class TraditionalConverter {
public:
    void AddCharacters(std::string_view text);
    void AddPhrases(std::string_view text);

    static std::optional<TraditionalConverter> Load(const std::filesystem::path& characters,
                                                    const std::filesystem::path& phrases);

    std::u32string Convert(std::u32string_view simplified) const;

    // Each simplified character with its traditional forms, the usual one first. The list may
    // hold the character itself where it stays unchanged in some words.
    const std::map<char32_t, std::vector<char32_t>>& CharacterForms() const { return characters_; }

private:
    std::map<char32_t, std::vector<char32_t>> characters_;
    std::unordered_map<std::u32string, std::u32string> phrases_;
    std::size_t longestPhrase_ = 0;
};

} // namespace scribo::dictdata
