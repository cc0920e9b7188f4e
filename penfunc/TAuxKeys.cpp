#include "penfunc/TAuxKeys.h"

#include "core/CommandCodes.h"
#include "pad/PenState.h"
#include "virtualkeys/DataDefinitionErrors.h"
#include "platform/ProgramFolder.h"
#include "platform/UserFolders.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <utility>

namespace scribo {

namespace {

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool SameName(const std::string& a, const std::string& b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string KeyFilePath(std::string path) {
    if (!path.empty()) return path;
    return platform::FindUserFile(TAuxKeys::kFileName).value_or(platform::ProgramFolder() + TAuxKeys::kFileName);
}

} // namespace

TAuxKeys::TAuxKeys(platform::VolumeMixer& mixer, platform::DesktopActions& desktop, std::string path)
    : Mixer_(mixer), Desktop_(desktop) {
    path = KeyFilePath(std::move(path));
    std::ifstream in(path);
    if (!in) throw EFileOpenError(path);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;  // sections, comments, blank lines
        KeyList_.push_back({Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)), number});
    }
    if (const auto* web = FindKey("WEB_ADDRESS"); web && !web->Value.empty()) WebAddress_ = web->Value;

    // Arms the three first-write flags; nothing reaches the mixer.
    Mixer_.SetMute(!Mixer_.Mute());
    Mixer_.SetVolume(100);
    Mixer_.SetBalance(50);
}

const TAuxKeys::KeyLine* TAuxKeys::FindKey(const std::string& name) const {
    const auto it = std::ranges::find_if(KeyList_, [&](const KeyLine& key) { return SameName(key.Name, name); });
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
