#pragma once

#include "parlanto/SpeechFunctions.h"
#include "parlanto/VoiceLibrary.h"
#include "parlanto/slib/SpeechLibraryApi.h"
#include "platform/dl/SharedLibrary.h"

#include <memory>
#include <string>

namespace scribo {

// The speech library slib.so of the current voice library, loaded at run time from the voice
// library's folder. It is bound only when all seven functions are there; an unbound library
// speaks nothing and is not told to exit.
class SpeechLibrary : public SpeechFunctions {
public:
    static constexpr const char* kFileName = "slib.so";

    ~SpeechLibrary() override { Unload(); }

    // Loads and initialises the library for voice. False (nothing bound) with a reason on failure.
    bool Load(const VoiceLibInfo& voice, std::string* error = nullptr);
    // SLExit when bound, then unloads. Safe to call again.
    void Unload();
    bool Bound() const { return init_ != nullptr; }

    int GetKBData(int code, std::uint8_t* buffer) override;
    int GetChrData(const char* text, std::uint8_t* buffer) override;
    int GetSymData(const char* symbols, std::uint8_t* buffer) override;
    int KB2Sym(int code, char* out256) override;
    int Chr2Sym(const char* text, char* out256) override;

    // Loads slib.so from folder just long enough to call its SLShowSettings or SLShowAbout.
    // False when the library or the function is missing.
    static bool ShowDialog(const std::string& folder, const char* function);

private:
    std::unique_ptr<platform::SharedLibrary> library_;
    SLInitFn init_ = nullptr;
    SLExitFn exit_ = nullptr;
    SLGetKBDataFn getKB_ = nullptr;
    SLGetChrDataFn getChr_ = nullptr;
    SLGetSymDataFn getSym_ = nullptr;
    SLKB2SymFn kb2Sym_ = nullptr;
    SLChr2SymFn chr2Sym_ = nullptr;
};

} // namespace scribo
