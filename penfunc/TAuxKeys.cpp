#include "penfunc/TAuxKeys.h"

#include "core/CommandCodes.h"
#include "pad/PenState.h"
#include "virtualkeys/DataDefinitionErrors.h"
#include "platform/AsciiText.h"
#include "platform/IniText.h"
#include "platform/ProgramFolder.h"
#include "platform/RegularFile.h"
#include "platform/UserFolders.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace scribo {

namespace {

std::string KeyFilePath(std::string path) {
    if (!path.empty()) return path;
    return platform::FindUserFile(TAuxKeys::kFileName).value_or(platform::ProgramFolder() + TAuxKeys::kFileName);
}

// UTF-16 (as an editor on another system may save it) has a zero byte in every ASCII character;
// read as single bytes it would give no key at all, silently.
bool LooksLikeUtf16(std::string_view text) {
    return text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF") || text.find('\0') != std::string_view::npos;
}

std::optional<platform::IniText> LoadKeyFile(const std::string& path, std::string& problem) {
    const platform::FileRead file = platform::ReadRegularFile(path, platform::kMaxIniBytes);
    if (!file) {
        problem = EFileOpenError(path, file.problem).what();
        return std::nullopt;
    }
    if (LooksLikeUtf16(*file.contents)) {
        problem = EFileOpenError(path, "文件是 UTF-16 编码，请另存为 UTF-8 或 GBK").what();
        return std::nullopt;
    }
    return platform::IniText::Parse(*file.contents);
}

} // namespace

TAuxKeys::TAuxKeys(platform::VolumeMixer& mixer, platform::DesktopActions& desktop, std::string path)
    : Mixer_(mixer), Desktop_(desktop) {
    path = KeyFilePath(std::move(path));
    // Sections have never mattered in this file: a key counts wherever it stands, before the first
    // section too, and the first line of a name wins.
    if (const auto ini = LoadKeyFile(path, Problem_)) {
        for (const platform::IniText::Entry& key : ini->Entries())
            KeyList_.push_back({std::string(key.key), std::string(key.value), key.line});
    }
    if (const auto* web = FindKey("WEB_ADDRESS"); web && !web->Value.empty()) WebAddress_ = web->Value;

    // Arms the three first-write flags; nothing reaches the mixer.
    Mixer_.SetMute(!Mixer_.Mute());
    Mixer_.SetVolume(100);
    Mixer_.SetBalance(50);
}

const TAuxKeys::KeyLine* TAuxKeys::FindKey(const std::string& name) const {
    const auto it =
        std::ranges::find_if(KeyList_, [&](const KeyLine& key) { return platform::SameName(key.Name, name); });
    return it == KeyList_.end() ? nullptr : &*it;
}

void TAuxKeys::PutPoint(int, int, int State) {
    if ((State & kAuxKeyPressedBase) == 0) return;
    const auto* key = FindKey("A" + std::to_string(State & 511));
    if (!key) return;
    const std::string& value = key->Value;
    int code = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), code);
    if (value.empty() || error != std::errc() || end != value.data() + value.size()) {
        throw EConvertError(value, key->Line);
    }
    Execute(code);
}

void TAuxKeys::Execute(int code) {
    switch (code) {
    case cmFnWeb: Desktop_.OpenUrl("http://" + WebAddress_); break;
    case cmFnMail: Desktop_.OpenUrl("mailto:"); break;
    case cmFnShutDown: Desktop_.ShutDown(); break;
    case cmFnVolumeUp: Mixer_.SetVolume(std::min(Mixer_.Volume() + 5, 100)); break;
    case cmFnVolumeDown: Mixer_.SetVolume(std::max(Mixer_.Volume() - 5, 0)); break;
    case cmFnMute: Mixer_.SetMute(!Mixer_.Mute()); break;
    case cmFnCalculator: Desktop_.StartCalculator(); break;
    default: RaiseCommand(code);
    }
}

} // namespace scribo
