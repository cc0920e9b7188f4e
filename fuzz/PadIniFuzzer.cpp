// "penova.ini": loading any file leaves every setting within its range or stops with the file's
// own error; what is then saved loads back to the same settings, and the file's text survives a
// parse and a serialisation unchanged after the first.
#include "fuzz/FuzzSupport.h"
#include "platform/IniText.h"
#include "settings/IniFileError.h"
#include "settings/TPadIni.h"

#include <cstdlib>
#include <tuple>

using namespace scribo;

namespace {

auto Values(const TPadIni& p) {
    return std::make_tuple(p.GetRRange(), p.PenUpTime(), p.PenWidth(), p.PenColor(), p.RainBowPen(), p.SignStyle(),
                           p.VoiceCorrect(), p.LianXiang(), p.AutoHide(), p.TextRoute(), p.TopPos(), p.LeftPos(),
                           p.BottomPos(), p.RightPos());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The settings file is read from and written to the configuration folder; the program folder
    // holds no shipped copy.
    setenv("SCRIBO_CONFIG_HOME", fuzz::ScratchFolder().c_str(), 1);
    setenv("SCRIBO_HOME", (fuzz::ScratchFolder() + "program/").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string once = platform::IniText::Parse(text).Serialize();
    if (platform::IniText::Parse(once).Serialize() != once) __builtin_trap();

    fuzz::WriteScratchFile(TPadIni::kFileName, data, size);
    TPadIni loaded;
    try {
        loaded.LoadSettings();
    } catch (const IniFileError&) {}
    if (loaded.PenUpTime() < TPadIni::kMinPenUpTime || loaded.PenUpTime() > TPadIni::kMaxPenUpTime ||
        loaded.PenWidth() < TPadIni::kMinPenWidth || loaded.PenWidth() > TPadIni::kMaxPenWidth ||
        static_cast<int>(loaded.SignStyle()) < 0 || static_cast<int>(loaded.SignStyle()) > 2)
        __builtin_trap();
    try {
        loaded.SaveSettings();
    } catch (const IniFileError&) {
        return 0; // a file we cannot write into (say, a section name that cannot be written)
    }
    TPadIni reloaded;
    reloaded.LoadSettings(); // what we wrote must load: an error here escapes and is a finding
    if (Values(reloaded) != Values(loaded)) __builtin_trap();
    return 0;
}
