/*
 * Loads the character and phrase tables into maps and converts text by looking it up in them.
 * ForEachEntry splits the lines for both tables, and the Add methods decide what is kept. Phrases
 * must be as long as their replacement and characters map to one character, so the converted text
 * has exactly as many characters as the input.
 */
#include "tools/dictdata/TraditionalConverter.h"

#include "platform/Utf8.h"

#include <fstream>
#include <sstream>

namespace scribo::dictdata {

namespace {

// Lines without a tab or with nothing before it are skipped, as are empty forms from doubled
// spaces. The visitor is never given an empty list, and AddPhrases relies on that when it takes
// the front.
template <typename Visit> void ForEachEntry(std::string_view text, Visit visit) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto end = text.find('\n', pos);
        // A last line without a line break runs to the end of the text.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto tab = line.find('\t');
        if (tab == std::string_view::npos || tab == 0) continue;
        std::vector<std::u32string> forms;
        std::string_view rest = line.substr(tab + 1);
        while (!rest.empty()) {
            const auto space = rest.find(' ');
            const std::string_view form = rest.substr(0, space);
            if (!form.empty()) forms.push_back(platform::DecodeUtf8(form));
            if (space == std::string_view::npos) break;
            rest.remove_prefix(space + 1);
        }
        if (!forms.empty()) visit(platform::DecodeUtf8(line.substr(0, tab)), forms);
    }
}

std::optional<std::string> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

void TraditionalConverter::AddCharacters(std::string_view text) {
    ForEachEntry(text, [this](const std::u32string& key, const std::vector<std::u32string>& forms) {
        if (key.size() != 1) return;
        // The entry is created even if no form turns out to be a single character, which is why
        // Convert also tests for an empty list.
        auto& list = characters_[key[0]];
        for (const auto& form : forms)
            if (form.size() == 1) list.push_back(form[0]);
    });
}

void TraditionalConverter::AddPhrases(std::string_view text) {
    ForEachEntry(text, [this](const std::u32string& key, const std::vector<std::u32string>& forms) {
        if (key.size() != forms.front().size()) return;
        // A phrase that occurs again keeps its first replacement.
        phrases_.emplace(key, forms.front());
        // Bounds the search in Convert; a phrase longer than this value would never be tried.
        longestPhrase_ = std::max(longestPhrase_, key.size());
    });
}

std::optional<TraditionalConverter> TraditionalConverter::Load(const std::filesystem::path& characters,
                                                               const std::filesystem::path& phrases) {
    const auto characterText = ReadAll(characters);
    const auto phraseText = ReadAll(phrases);
    if (!characterText || !phraseText) return std::nullopt;
    TraditionalConverter converter;
    converter.AddCharacters(*characterText);
    converter.AddPhrases(*phraseText);
    return converter;
}

std::u32string TraditionalConverter::Convert(std::u32string_view simplified) const {
    std::u32string out;
    out.reserve(simplified.size());
    std::size_t i = 0;
    while (i < simplified.size()) {
        bool matched = false;
        // With a longest phrase of 4 and 3 characters left, lengths 3 and 2 are tried. Single
        // characters are left to the other table, and stopping at 2 also keeps the unsigned
        // counter from wrapping below 0.
        for (std::size_t n = std::min(longestPhrase_, simplified.size() - i); n >= 2; --n) {
            const auto found = phrases_.find(std::u32string(simplified.substr(i, n)));
            if (found == phrases_.end()) continue;
            out += found->second;
            i += n;
            matched = true;
            break;
        }
        if (matched) continue;
        const auto forms = characters_.find(simplified[i]);
        // A character the table does not know is copied as it is.
        out += (forms == characters_.end() || forms->second.empty()) ? simplified[i] : forms->second.front();
        ++i;
    }
    return out;
}

} // namespace scribo::dictdata
