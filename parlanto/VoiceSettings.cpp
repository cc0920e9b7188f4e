#include "parlanto/VoiceSettings.h"

#include "platform/AsciiText.h"
#include "platform/AtomicFile.h"
#include "platform/IniText.h"
#include "platform/RegularFile.h"
#include "platform/UserFolders.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <string_view>
#include <utility>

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

// A voice is a folder of the program folder and a file in it: a plain name each, so that the
// settings file cannot point the program at a library anywhere else on the machine. The folder is
// written with its closing slash. A control character (a carriage return, say) could not be
// written back on one line.
bool IsPlainName(std::string_view name) {
    if (name.ends_with('/')) name.remove_suffix(1);
    const bool control =
        std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    return !control && name.find('/') == std::string_view::npos && name != "." && name != "..";
}

// A line of a settings file: blank, a comment, a section or a key with its value. Anything else
// is a file cut short in the middle of a line, or not a settings file at all.
bool IsSettingsLine(std::string_view line) {
    line = platform::Trim(line);
    return line.empty() || line.front() == ';' || line.front() == '#' || line.front() == '[' ||
           line.find('=') != std::string_view::npos;
}

// Why text is not a settings file of ours, or empty. Sections and keys the user left out are no
// damage: they keep their defaults.
std::string Damage(std::string_view text, const platform::IniText& ini) {
    if (text.find('\0') != std::string_view::npos) return "文件含有零字节 (UTF-16 或二进制数据)";
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    for (int number = 1; !text.empty(); ++number) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        if (!IsSettingsLine(text.substr(0, end))) return "第 " + std::to_string(number) + " 行不是设置";
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    for (const char* section : {"Window", "Remind", "Read", "Sound"})
        if (ini.HasSection(section)) return {};
    return "没有任何设置小节";
}

} // namespace

std::string VoiceSettings::Load(const std::string& path) {
    const platform::FileRead file = platform::ReadRegularFile(path, platform::kMaxIniBytes);
    if (file.missing) return {};
    const platform::IniText ini = platform::IniText::Parse(file ? *file.contents : std::string());
    // A file that is not ours as a whole gives nothing; one bad value costs only itself.
    std::string damage = file ? (file.contents->empty() ? std::string() : Damage(*file.contents, ini)) : file.problem;
    if (!damage.empty()) return Damaged(path, damage);
    for (const auto& k : kIntegerKeys) {
        const auto text = ini.Value(k.section, k.key);
        if (!text) continue;
        int value = 0;
        auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
        if (ec == std::errc() && end == text->data() + text->size())
            (this->*k.field).store(value);
        else if (damage.empty())
            damage = std::string("[") + k.section + "] " + k.key + " 不是数字";
    }
    for (auto [key, field] : {std::pair{"Path", &SoundPath}, std::pair{"Name", &SoundName}}) {
        const auto text = ini.Value("Sound", key);
        if (text && IsPlainName(*text))
            *field = *text;
        else if (text && damage.empty())
            damage = std::string("[Sound] ") + key + " 必须是语音文件夹中的名字";
    }
    return damage.empty() ? std::string() : Damaged(path, damage);
}

std::string VoiceSettings::Damaged(const std::string& path, const std::string& damage) {
    KeepFile = true;
    return "语音设置文件 \"" + path + "\" 已损坏 (" + damage + ")，本次使用默认设置；文件保持原样，直到您保存设置。";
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

std::string VoiceSettings::DefaultPath() { return platform::ConfigFolder() + kFileName; }

} // namespace scribo
