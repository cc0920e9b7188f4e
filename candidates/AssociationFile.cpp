#include "candidates/AssociationFile.h"

#include "virtualkeys/DataDefinitionErrors.h"
#include "platform/Gbk.h"
#include "platform/Log.h"
#include "platform/RegularFile.h"

namespace scribo {
namespace {

// The shipped files are about 130 KB and 1 MB; sixteen times that leaves room for a larger
// dictionary and still refuses /dev/zero or a runaway file before it fills the memory.
constexpr std::size_t kMaxAssociationBytes = 16 << 20;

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
    const platform::FileRead file = platform::ReadRegularFile(path, kMaxAssociationBytes);
    if (!file) throw EFileOpenError(path, file.problem);
    const std::string& content = *file.contents;

    std::vector<std::string> lines;
    int lineNumber = 0;
    int skipped = 0;
    int firstSkipped = 0;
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
        } else if (skipped++ == 0) {
            firstSkipped = lineNumber;
        }
    }
    // One line for the whole file: a damaged file of a million lines must not flood the log.
    if (skipped > 0)
        platform::LogWarning("candidates", path + ": " + std::to_string(skipped) +
                                               " lines skipped, not GBK text (first: line " +
                                               std::to_string(firstSkipped) + ")");
    return lines;
}

const std::string* FindAssociationLine(const std::vector<std::string>& lines, std::string_view key) {
    for (const std::string& line : lines) {
        if (std::string_view(line).substr(0, kAssociationKeySize) == key) return &line;
    }
    return nullptr;
}

} // namespace scribo
