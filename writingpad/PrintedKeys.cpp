/*
 * Lists the keys of one fixed section of the definition file with their captions. After the first
 * matching header it parses lines until the section ends, skips those that yield no region, and
 * stops at the manager's region limit.
 */
#include "writingpad/PrintedKeys.h"

#include "virtualkeys/DataDefinitionFile.h"
#include "virtualkeys/TButtonManager.h"
#include "platform/Gbk.h"
#include "platform/ProgramFolder.h"

#include <sstream>

namespace scribo {

namespace {
constexpr char kBlankLayout = ' ';
constexpr char kHandwriting = 'R';

// The sixth blank-separated word of a region line.
std::string CaptionOf(const std::string& line, unsigned char keyChar) {
    std::istringstream words(line);
    std::string word;
    for (int i = 0; i < 6 && words >> word; ++i) {
        if (i == 5) {
            // A scrambled section hides its notes as well as its numbers.
            for (char& c : word) c = static_cast<char>(static_cast<unsigned char>(c) ^ keyChar);
            return platform::GbkToUtf8(word);
        }
    }
    return {};
}
} // namespace

std::vector<PrintedKey> ReadPrintedKeys(const std::string& folder) {
    const std::string path = (folder.empty() ? platform::ProgramFolder() : folder) + TButtonManager::kFileName;
    const auto lines = ReadDataDefinitionLines(path);
    std::vector<PrintedKey> keys;
    std::size_t i = 0;
    while (i < lines.size() && !IsSectionHeader(lines[i], kBlankLayout, kHandwriting)) ++i;
    if (i == lines.size()) return keys;
    // The fourth character of the header, as the p in ~ Rp; without one, XOR with 0 leaves
    // captions as they are.
    const unsigned char keyChar = lines[i].size() > 3 ? static_cast<unsigned char>(lines[i][3]) : 0;
    for (++i; i < lines.size() && !EndsSection(lines[i]); ++i) {
        const auto region = ParseRegionLine(lines[i], keyChar, static_cast<int>(i) + 1);
        if (!region) continue;
        std::string caption = CaptionOf(lines[i], keyChar);
        if (caption.empty()) caption = std::to_string(region->Code);
        keys.push_back({*region, std::move(caption)});
        if (keys.size() == TButtonManager::kMaxRegions) break;
    }
    return keys;
}

} // namespace scribo
