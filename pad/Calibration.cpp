/*
 * Turns the tablet's writing area and layout letter into INI text and back. Reading finds the
 * file, loads it up to a size limit, then parses and checks it as a whole, so one bad field
 * rejects the entire record. Writing uses the same section and key names, which must stay in step
 * with the parser.
 */
#include "pad/Calibration.h"

#include "pad/MapPoint.h"
#include "platform/AtomicFile.h"
#include "platform/IniText.h"
#include "platform/RegularFile.h"
#include "platform/UserFolders.h"

#include <charconv>
#include <cstdio>

namespace scribo {

namespace {
constexpr std::string_view kSection = "Calibration";
// The layouts of the data definition file: standard, numeric and network.
constexpr std::string_view kLayoutLetters = "MNQ";

// dir must not be empty, since back() is undefined on an empty string.
std::string FilePath(std::string dir) {
    if (dir.back() != '/') dir += '/';
    return dir + kCalibrationFileName;
}

// Accepts only a number that fills the whole text: "12x", "+5", " 5" and an empty value all give
// nothing, as does a number too large for 32 bits.
std::optional<std::int32_t> ParseInt(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<TCalibration> ParseRecord(const platform::IniText& ini) {
    auto field = [&](std::string_view name) -> std::optional<std::int32_t> {
        const auto text = ini.Value(kSection, name);
        return text ? ParseInt(*text) : std::nullopt;
    };
    const auto left = field("Left"), top = field("Top"), right = field("Right"), bottom = field("Bottom");
    const auto layout = ini.Value(kSection, "LayoutType");
    if (!left || !top || !right || !bottom || !layout) return std::nullopt;
    if (layout->size() != 1 || kLayoutLetters.find(layout->front()) == std::string_view::npos) return std::nullopt;
    if (*left >= *right || *top >= *bottom) return std::nullopt;
    // The mapping drops every raw value beyond its range as noise; an area reaching further
    // would turn the tablet's every point into a pen-up without a word. Refused, the record
    // counts as missing and the positioning tool is offered again.
    for (std::int32_t v : {*left, *top, *right, *bottom})
        if (v < 0 || v > kMaxRawCoordinate) return std::nullopt;
    // The last value clears Missing, which is true by default; only a record that passed every
    // check gets here.
    return TCalibration{*left, *top, *right, *bottom, static_cast<std::uint8_t>(layout->front()), false};
}
} // namespace

TCalibration ReadCalibration(const std::string& folder, std::string* problem) {
    const auto path = folder.empty() ? platform::FindUserFile(kCalibrationFileName) : FilePath(folder);
    if (!path) return {};
    const platform::FileRead file = platform::ReadRegularFile(*path, platform::kMaxIniBytes);
    const auto record = file ? ParseRecord(platform::IniText::Parse(*file.contents)) : std::nullopt;
    // A file that doesn't exist is no problem to report; one that can't be read or parsed is.
    if (!record && !file.missing && problem)
        *problem =
            "手写板定位记录 \"" + *path + "\" " + (file ? std::string("已损坏") : file.problem) + "，请重新定位。";
    return record.value_or(TCalibration{});
}

bool WriteCalibration(const TCalibration& record, const std::string& folder, std::string* error) {
    const std::string dir = folder.empty() ? platform::ConfigFolder() : folder;
    if (!platform::EnsureFolder(dir, error)) return false;
    // The longest text, with four eleven-character numbers such as -2147483648, takes 97
    // characters plus the terminator, so 160 is enough; recount when adding keys.
    char text[160];
    std::snprintf(text, sizeof text, "[%.*s]\nLeft=%d\nTop=%d\nRight=%d\nBottom=%d\nLayoutType=%c\n",
                  static_cast<int>(kSection.size()), kSection.data(), record.Left, record.Top, record.Right,
                  record.Bottom, record.LayoutType);
    return platform::WriteFileAtomically(FilePath(dir), text, error);
}

} // namespace scribo
