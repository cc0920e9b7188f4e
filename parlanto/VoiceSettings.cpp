#include "parlanto/VoiceSettings.h"

#include "platform/AtomicFile.h"
#include "platform/IniText.h"
#include "platform/UserFolders.h"

#include <charconv>
#include <sstream>

namespace scribo {

namespace {

struct IntegerKey {
    const char* section;
    const char* key;
    std::atomic<int> VoiceSettings::*field;
};

// Sections and keys as the settings are known to the user and in older settings files.
constexpr IntegerKey kIntegerKeys[] = {
    {"Window", "Type", &VoiceSettings::WindowType},     {"Window", "AutoPos", &VoiceSettings::AutoPos},
    {"Window", "ExitSave", &VoiceSettings::ExitSave},   {"Window", "Welcome", &VoiceSettings::Welcome},
    {"Window", "Banner", &VoiceSettings::Banner},       {"Remind", "Speed", &VoiceSettings::RemindSpeed},
    {"Remind", "KB", &VoiceSettings::RemindKB},         {"Remind", "MSPY", &VoiceSettings::RemindMSPY},
    {"Remind", "After", &VoiceSettings::RemindAfter},   {"Remind", "TPAfter", &VoiceSettings::RemindTPAfter},
    {"Remind", "Filter", &VoiceSettings::RemindFilter}, {"Remind", "Warning", &VoiceSettings::RemindWarning},
    {"Read", "Speed", &VoiceSettings::ReadSpeed},       {"Read", "Source", &VoiceSettings::ReadSource},
    {"Read", "FastSym", &VoiceSettings::ReadFastSym},   {"Read", "Filter", &VoiceSettings::ReadFilter},
    {"Read", "Warning", &VoiceSettings::ReadWarning},   {"Sound", "DirectX", &VoiceSettings::SoundDirectX},
};

} // namespace

void VoiceSettings::Load(const std::string& path) {
    const platform::IniText ini = platform::IniText::Load(path).value_or(platform::IniText{});
    for (const auto& k : kIntegerKeys) {
        const auto text = ini.Value(k.section, k.key);
        if (!text) continue;
        int value = 0;
        auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
        if (ec == std::errc() && end == text->data() + text->size()) (this->*k.field).store(value);
    }
    if (auto text = ini.Value("Sound", "Path")) SoundPath = *text;
    if (auto text = ini.Value("Sound", "Name")) SoundName = *text;
}

bool VoiceSettings::Save(const std::string& path, std::string* error) const {
    std::ostringstream out;
    std::string section;
    for (const auto& k : kIntegerKeys) {
        if (section != k.section) {
            section = k.section;
            out << (out.tellp() > 0 ? "\n" : "") << "[" << section << "]\n";
            if (section == "Sound") out << "Path=" << SoundPath << "\nName=" << SoundName << "\n";
        }
        out << k.key << "=" << (this->*k.field).load() << "\n";
    }
    const auto slash = path.rfind('/');
    if (slash != std::string::npos && !platform::EnsureFolder(path.substr(0, slash + 1), error)) return false;
    return platform::WriteFileAtomically(path, out.str(), error);
}

std::string VoiceSettings::DefaultPath() { return platform::ConfigFolder() + "Parlanto.ini"; }

} // namespace scribo
