/*
 * Stores the writing pad's frame in an INI file and reads it back. Both directions go through
 * ReadText, which yields empty text for a file that is missing or unfit, so loading then finds no
 * numbers and saving starts from an empty file. Loading accepts the frame only as a whole: one bad
 * or missing number discards the other three.
 */
#include "writingpad/PadPlacement.h"

#include "platform/AtomicFile.h"
#include "platform/IniText.h"
#include "platform/Log.h"
#include "platform/RegularFile.h"
#include "platform/UserFolders.h"

#include <charconv>
#include <utility>

namespace scribo {

namespace {
constexpr const char* kSection = "WritingPad";
constexpr int kMinSide = 80;

std::string PlacementPath() { return platform::ConfigFolder() + kPadPlacementFile; }

std::optional<int> Number(const platform::IniText& ini, const char* key) {
    const auto text = ini.Value(kSection, key);
    if (!text) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The number must fill the whole value: 12px and an empty value are refused, and so is a
    // leading plus sign.
    if (ec != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return value;
}

// Whatever is there may be a folder, a FIFO or a link to a device (dotfile setups, accidents):
// anything but a regular file of settings size reads as no placement.
std::string ReadText(const std::string& path) {
    platform::FileRead file = platform::ReadRegularFile(path, platform::kMaxIniBytes);
    // A file that does not exist yet is normal before the first save and goes unlogged.
    if (!file && !file.missing) platform::LogWarning("writingpad", path + ": " + file.problem);
    return file ? std::move(*file.contents) : std::string();
}
} // namespace

std::optional<platform::Rect> LoadPadPlacement() {
    const platform::IniText ini = platform::IniText::Parse(ReadText(PlacementPath()));
    const auto left = Number(ini, "Left"), top = Number(ini, "Top");
    const auto width = Number(ini, "Width"), height = Number(ini, "Height");
    if (!left || !top || !width || !height || *width < kMinSide || *height < kMinSide) return std::nullopt;
    return platform::Rect::FromSize(*left, *top, *width, *height);
}

bool SavePadPlacement(const platform::Rect& frame, std::string* error) {
    // On a first save the folder may not exist yet, and the file cannot be written without it.
    if (!platform::EnsureFolder(platform::ConfigFolder(), error)) return false;
    platform::IniText ini = platform::IniText::Parse(ReadText(PlacementPath()));
    ini.SetValue(kSection, "Left", std::to_string(frame.Left));
    ini.SetValue(kSection, "Top", std::to_string(frame.Top));
    ini.SetValue(kSection, "Width", std::to_string(frame.Width()));
    ini.SetValue(kSection, "Height", std::to_string(frame.Height()));
    return platform::WriteFileAtomically(PlacementPath(), ini.Serialize(), error);
}

} // namespace scribo
