// "Parlanto.ini": any file either loads or is called damaged, never names a voice outside the
// voice folders, and settings saved from what was loaded load back the same and undamaged.
#include "fuzz/FuzzSupport.h"
#include "parlanto/VoiceSettings.h"

#include <string>

using namespace scribo;

namespace {
bool Plain(const std::string& name) {
    const std::string folder = name.ends_with('/') ? name.substr(0, name.size() - 1) : name;
    return folder.find('/') == std::string::npos && folder != "." && folder != "..";
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteScratchFile(VoiceSettings::kFileName, data, size);
    const std::string path = fuzz::ScratchFolder() + VoiceSettings::kFileName;
    VoiceSettings loaded;
    const std::string damage = loaded.Load(path);
    if (damage.empty() == loaded.KeepFile) __builtin_trap();
    if (!Plain(loaded.SoundPath) || !Plain(loaded.SoundName)) __builtin_trap();
    // Names with line breaks or blanks at the ends cannot come back through an INI line.
    if (loaded.SoundPath.find_first_of("\r\n") != std::string::npos ||
        loaded.SoundName.find_first_of("\r\n") != std::string::npos)
        __builtin_trap();
    if (!loaded.Save(path)) return 0;
    VoiceSettings again;
    if (!again.Load(path).empty()) __builtin_trap();
    if (again.ReadSpeed != loaded.ReadSpeed || again.RemindSpeed != loaded.RemindSpeed ||
        again.WindowType != loaded.WindowType || again.SoundPath != loaded.SoundPath ||
        again.SoundName != loaded.SoundName)
        __builtin_trap();
    return 0;
}
