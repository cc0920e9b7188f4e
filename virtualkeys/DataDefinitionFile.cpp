#include "virtualkeys/DataDefinitionFile.h"

#include "virtualkeys/DataDefinitionErrors.h"
#include "platform/RegularFile.h"

#include <charconv>
#include <limits>

namespace scribo {

namespace {

// The shipped key file is a few kilobytes; a hand-made layout has no reason to reach a megabyte.
constexpr std::size_t kMaxDataDefinitionBytes = 1 << 20;
constexpr std::size_t kMinRegionLine = 9;
constexpr std::size_t kMinReferenceLine = 18;
constexpr int kRegionNumbers = 5;
constexpr int kReferenceUnits = 1024; // the writing area's extent the reference dots are given in

// Shown in an error message, which is UTF-8: a byte that is not printable ASCII (a scrambled
// character with the wrong key, a GBK byte) is shown as its hex value.
std::string Printable(std::string_view token) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string text;
    for (char c : token) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F) {
            text += c;
        } else {
            text += "\\x";
            text += hex[b >> 4];
            text += hex[b & 0xF];
        }
    }
    return text;
}

// A signed decimal integer: an optional sign and at least one digit, nothing else, within 32 bits.
std::optional<int> ParseDecimal(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value, 10);
    if (text.empty() || ec != std::errc() || stop != end) return std::nullopt;
    return value;
}

int ConvertToken(std::string token, unsigned char keyChar, int lineNumber) {
    for (char& c : token) c = static_cast<char>(static_cast<unsigned char>(c) ^ keyChar);
    const auto value = ParseDecimal(token);
    if (!value) throw EConvertError(Printable(token), lineNumber);
    return *value;
}

} // namespace

std::vector<std::string> ReadDataDefinitionLines(const std::string& path) {
    const platform::FileRead file = platform::ReadRegularFile(path, kMaxDataDefinitionBytes);
    if (!file) throw EFileOpenError(path, file.problem);
    const std::string& content = *file.contents;
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string_view line(content.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

bool IsSectionHeader(std::string_view line, char layout, char receiver) {
    return line.size() >= 3 && line[0] == '~' && line[1] == layout && line[2] == receiver;
}

bool EndsSection(std::string_view line) { return line.size() >= 3 && line[0] == '~'; }

std::optional<TRegion> ParseRegionLine(std::string_view line, unsigned char keyChar, int lineNumber) {
    // A "#" anywhere makes the whole line a note, whatever stands before it.
    if (line.size() < kMinRegionLine || line.find('#') != std::string_view::npos) return std::nullopt;
    int numbers[kRegionNumbers] = {};
    int tokenCount = 0;
    std::string token;
    auto endToken = [&] {
        if (token.empty()) return;
        // Numbers past the fifth are counted but never read: a line may carry notes after them.
        if (tokenCount < kRegionNumbers) numbers[tokenCount] = ConvertToken(token, keyChar, lineNumber);
        ++tokenCount;
        token.clear();
    };
    for (char c : line) {
        if (c == ' ') {
            endToken();
        } else {
            token += c;
        }
    }
    endToken();
    if (tokenCount < kRegionNumbers) throw EDataFormatError(lineNumber);
    return TRegion{numbers[0], numbers[1], numbers[2], numbers[3], numbers[4]};
}

std::optional<TReferenceDots> ParseReferenceLine(std::string_view line, char layout, int lineNumber) {
    if (line.size() < kMinReferenceLine || line[0] != '^' || line[1] != layout) return std::nullopt;
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        const std::string_view digits = line.substr(2 + 4 * i, 4);
        for (char c : digits) {
            if (c < '0' || c > '9') throw EConvertError(Printable(digits), lineNumber);
        }
        values[i] = *ParseDecimal(digits);
        // The dots are printed on the writing area; a position beyond it cannot be measured.
        if (values[i] > kReferenceUnits) throw EDataFormatError(lineNumber);
    }
    return TReferenceDots{values[0], values[1], values[2], values[3]};
}

} // namespace scribo
