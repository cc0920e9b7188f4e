#pragma once

#include "tools/dictdata/Strokes.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string_view>

namespace scribo::dictdata {

// The stroke centre lines ("medians") of one character file of the hanzi-writer-data package,
// turned into our form. Nothing when the text holds no usable medians.
std::optional<Strokes> ParseHanziWriterMedians(std::string_view json);

// The package folder holds one "<character>.json" file per character.
class HanziWriterData {
public:
    explicit HanziWriterData(std::filesystem::path folder);

    const std::set<char32_t>& Characters() const { return chars_; }
    bool Has(char32_t c) const { return chars_.count(c) != 0; }
    std::optional<Strokes> StrokesOf(char32_t c) const;

private:
    std::filesystem::path folder_;
    std::set<char32_t> chars_;
};

} // namespace scribo::dictdata
