/*
 * Reads one layout's positioning dots and key centres out of a data definition file, then answers
 * lookups from that copy. Read makes a single pass over the lines: dots are taken wherever the
 * first matching reference line stands, keys only from the first handwriting section of the
 * layout. A missing section is an error, but missing dots are not; Dot then returns nothing.
 */
#include "tools/tabletsim/KeyLayout.h"

#include "virtualkeys/DataDefinitionFile.h"
#include "platform/Gbk.h"

#include <sstream>

namespace scribo::tabletsim {

namespace {
constexpr char kHandwritingReceiver = 'R';

// The word after the five numbers of a region line: the key's printed name.
std::string NameOf(const std::string& line) {
    std::istringstream words(line);
    std::string word;
    // The name is the sixth word, at i == 5. A line with fewer words gives an empty name.
    for (int i = 0; i < 6 && words >> word; ++i) {
        if (i == 5) return platform::GbkToUtf8(word);
    }
    return {};
}
} // namespace

std::optional<KeyLayout> KeyLayout::Read(const std::string& path, const std::string& layout, std::string& error) {
    // '\0' marks a layout that is neither "blank" nor a single character.
    const char letter = layout == "blank" ? ' ' : (layout.size() == 1 ? layout[0] : '\0');
    if (letter == '\0') {
        error = "unknown layout " + layout;
        return std::nullopt;
    }
    try {
        const auto lines = ReadDataDefinitionLines(path);
        KeyLayout result;
        bool inSection = false, sectionSeen = false;
        unsigned char keyChar = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            const int number = static_cast<int>(i) + 1;
            if (!result.lowerLeft_) {
                if (const auto dots = ParseReferenceLine(line, letter, number)) {
                    result.lowerLeft_ = Spot{dots->RefX1, dots->RefY1};
                    result.upperRight_ = Spot{dots->RefX2, dots->RefY2};
                }
            }
            // The end is tested before the header, so that a line which does both closes the old
            // section and can still open the wanted one.
            if (inSection && EndsSection(line)) inSection = false;
            if (!sectionSeen && IsSectionHeader(line, letter, kHandwritingReceiver)) {
                inSection = sectionSeen = true;
                // The header's fourth byte is handed to ParseRegionLine for the region lines that
                // follow; a shorter header leaves it 0.
                if (line.size() > 3) keyChar = static_cast<unsigned char>(line[3]);
                continue;
            }
            if (!inSection || line.size() < 3) continue;
            if (const auto region = ParseRegionLine(line, keyChar, number)) {
                result.keys_.push_back(
                    {NameOf(line), {(region->Left + region->Right) / 2, (region->Top + region->Bottom) / 2}});
            }
        }
        if (!sectionSeen) {
            error = "no handwriting section for layout " + layout + " in " + path;
            return std::nullopt;
        }
        return result;
    } catch (const std::exception& e) {
        // Exceptions thrown while reading or parsing end here, so callers get the reason in error
        // instead.
        error = e.what();
        return std::nullopt;
    }
}

std::optional<KeyLayout::Spot> KeyLayout::Key(const std::string& name) const {
    // Keys without a printed name stay in the list, so an empty name must not match them. Of keys
    // with equal names the first in the file wins.
    for (const NamedKey& key : keys_)
        if (!name.empty() && key.Name == name) return key.Centre;
    return std::nullopt;
}

std::optional<KeyLayout::Spot> KeyLayout::Dot(const std::string& which) const {
    if (which == "lower-left") return lowerLeft_;
    if (which == "upper-right") return upperRight_;
    return std::nullopt;
}

std::vector<std::string> KeyLayout::KeyNames() const {
    std::vector<std::string> names;
    for (const NamedKey& key : keys_) names.push_back(key.Name);
    return names;
}

} // namespace scribo::tabletsim
