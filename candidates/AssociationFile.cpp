#include "candidates/AssociationFile.h"

#include "virtualkeys/DataDefinitionErrors.h"
#include "platform/Gbk.h"
#include "platform/Log.h"

#include <fstream>
#include <iterator>

namespace scribo {
namespace {

bool IsTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

// Printable ASCII and whole double-byte characters only.
bool WalksAsGbk(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (platform::IsLeadByte(b)) {
            if (i + 1 >= text.size() || !IsTrailByte(static_cast<unsigned char>(text[i + 1]))) return false;
            ++i;
        } else if (b < 0x20 || b >= 0x7F) {
            return false;
        }
    }
    return true;
}

bool IsUsableLine(std::string_view line) {
    if (!IsAssociationKey(line.substr(0, kAssociationKeySize))) return false;
    return line.size() <= kAssociationContentStart || WalksAsGbk(line.substr(kAssociationContentStart));
}

} // namespace

bool IsAssociationKey(std::string_view key) {
    return key.size() == kAssociationKeySize && platform::IsLeadByte(key[0]) &&
           IsTrailByte(static_cast<unsigned char>(key[1]));
}

std::vector<std::string> LoadAssociationLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EFileOpenError(path);
    const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    std::vector<std::string> lines;
    int lineNumber = 0;
    for (std::size_t start = 0; start < content.size();) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string_view line(content.data() + start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        if (IsUsableLine(line)) {
            lines.emplace_back(line);
        } else {
            platform::LogWarning("candidates",
                                 path + ": line " + std::to_string(lineNumber) + " skipped, not GBK text");
        }
    }
    return lines;
}

const std::string* FindAssociationLine(const std::vector<std::string>& lines, std::string_view key) {
    for (const std::string& line : lines) {
        if (std::string_view(line).substr(0, kAssociationKeySize) == key) return &line;
    }
    return nullptr;
}

} // namespace scribo
