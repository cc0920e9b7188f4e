#include "pad/Calibration.h"

#include "pad/MapPoint.h"
#include "platform/AtomicFile.h"
#include "platform/UserFolders.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>

namespace scribo {

namespace {
constexpr std::string_view kSection = "Calibration";
// The layouts of the data definition file: standard, numeric and network.
constexpr std::string_view kLayoutLetters = "MNQ";

std::string FilePath(std::string dir) {
    if (dir.back() != '/') dir += '/';
    return dir + kCalibrationFileName;
}

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// The keys of our section; other sections and comment lines are skipped.
std::map<std::string, std::string, std::less<>> ReadSection(std::istream& in) {
    std::map<std::string, std::string, std::less<>> keys;
    bool inSection = false;
    for (std::string raw; std::getline(in, raw);) {
        const std::string_view line = Trim(raw);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[') {
            inSection = line == "[" + std::string(kSection) + "]";
            continue;
        }
        const auto eq = line.find('=');
        if (!inSection || eq == std::string_view::npos) continue;
        keys.emplace(std::string(Trim(line.substr(0, eq))), std::string(Trim(line.substr(eq + 1))));
    }
    return keys;
}

std::optional<std::int32_t> ParseInt(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<TCalibration> ParseRecord(std::istream& in) {
    const auto keys = ReadSection(in);
    auto field = [&](std::string_view name) -> std::optional<std::int32_t> {
        const auto it = keys.find(name);
        return it == keys.end() ? std::nullopt : ParseInt(it->second);
    };
    const auto left = field("Left"), top = field("Top"), right = field("Right"), bottom = field("Bottom");
    const auto layout = keys.find("LayoutType");
    if (!left || !top || !right || !bottom || layout == keys.end()) return std::nullopt;
    if (layout->second.size() != 1 || kLayoutLetters.find(layout->second[0]) == std::string_view::npos)
        return std::nullopt;
    if (*left >= *right || *top >= *bottom) return std::nullopt;
    // The mapping drops every raw value beyond its range as noise; an area reaching further
    // would turn the tablet's every point into a pen-up without a word. Refused, the record
    // counts as missing and the positioning tool is offered again.
    for (std::int32_t v : {*left, *top, *right, *bottom})
        if (v < 0 || v > kMaxRawCoordinate) return std::nullopt;
    return TCalibration{*left, *top, *right, *bottom, static_cast<std::uint8_t>(layout->second[0]), false};
}
} // namespace

TCalibration ReadCalibration(const std::string& folder) {
    const auto path = folder.empty() ? platform::FindUserFile(kCalibrationFileName) : FilePath(folder);
    if (!path) return {};
    std::ifstream in(*path);
    if (!in) return {};
    return ParseRecord(in).value_or(TCalibration{});
}

bool WriteCalibration(const TCalibration& record, const std::string& folder) {
    const std::string dir = folder.empty() ? platform::ConfigFolder() : folder;
    if (!platform::EnsureFolder(dir)) return false;
    char text[160];
    std::snprintf(text, sizeof text, "[%.*s]\nLeft=%d\nTop=%d\nRight=%d\nBottom=%d\nLayoutType=%c\n",
                  static_cast<int>(kSection.size()), kSection.data(), record.Left, record.Top, record.Right,
                  record.Bottom, record.LayoutType);
    return platform::WriteFileAtomically(FilePath(dir), text);
}

} // namespace scribo
