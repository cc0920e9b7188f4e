/*
 * Binds the functions of a voice's speech library at run time and forwards the fetch calls to
 * them. Load resolves every function into locals before it stores any, then calls SLInit; Unload
 * calls SLExit and clears the pointers before it drops the library. The forwarding methods test
 * their own pointer, so they answer 0 while nothing is bound. ShowDialog works on a handle of its
 * own and leaves the bound library's members alone.
 */
#include "parlanto/SpeechLibrary.h"

#include <cstring>

namespace scribo {

namespace {

// Symbol yields an untyped address, so Fn has to match the real signature of the named function;
// the compiler cannot check it.
template <typename Fn> Fn Find(const platform::SharedLibrary& library, const char* name) {
    return reinterpret_cast<Fn>(library.Symbol(name));
}

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

} // namespace

bool SpeechLibrary::Load(const VoiceLibInfo& voice, std::string* error) {
    // The old library goes first, so any failure below leaves nothing bound rather than the
    // previous voice.
    Unload();
    SLVoiceLibInfo info{};
    // A size equal to the array is refused too, because the copies below also write the
    // terminating zero.
    if (voice.Folder.size() >= sizeof info.Folder || voice.FileName.size() >= sizeof info.FileName)
        return Fail(error, "voice library path too long: " + voice.Path());
    auto library = platform::SharedLibrary::Open(voice.Folder + kFileName);
    if (!library) return Fail(error, "cannot load " + voice.Folder + kFileName);
    auto init = Find<SLInitFn>(*library, "SLInit");
    auto exit = Find<SLExitFn>(*library, "SLExit");
    auto getKB = Find<SLGetKBDataFn>(*library, "SLGetKBData");
    auto getChr = Find<SLGetChrDataFn>(*library, "SLGetChrData");
    auto getSym = Find<SLGetSymDataFn>(*library, "SLGetSymData");
    auto kb2Sym = Find<SLKB2SymFn>(*library, "SLKB2Sym");
    auto chr2Sym = Find<SLChr2SymFn>(*library, "SLChr2Sym");
    // Returning here releases the local handle without calling SLExit, as SLInit has not run
    // either.
    if (!init || !exit || !getKB || !getChr || !getSym || !kb2Sym || !chr2Sym)
        return Fail(error, voice.Folder + kFileName + " lacks one of the speech functions");
    info.Language = voice.Language;
    info.DoubleByte = voice.DoubleByte;
    info.VoiceType = voice.VoiceType;
    info.SampleRate = voice.SampleRate;
    std::memcpy(info.Folder, voice.Folder.c_str(), voice.Folder.size() + 1);
    std::memcpy(info.FileName, voice.FileName.c_str(), voice.FileName.size() + 1);
    // The members change from here on, where no check can fail any more.
    library_ = std::move(library);
    init_ = init;
    exit_ = exit;
    getKB_ = getKB;
    getChr_ = getChr;
    getSym_ = getSym;
    kb2Sym_ = kb2Sym;
    chr2Sym_ = chr2Sym;
    // The result of SLInit is not a verdict on binding: a library that failed to start simply
    // answers every fetch with no sound.
    init_(nullptr, &info);
    return true;
}

void SpeechLibrary::Unload() {
    // SLExit lives in the library, so it must run before library_ is reset; the cleared pointer
    // keeps a second Unload from calling it again.
    if (exit_) exit_();
    init_ = nullptr;
    exit_ = nullptr;
    getKB_ = nullptr;
    getChr_ = nullptr;
    getSym_ = nullptr;
    kb2Sym_ = nullptr;
    chr2Sym_ = nullptr;
    library_.reset();
}

int SpeechLibrary::GetKBData(int code, std::uint8_t* buffer) { return getKB_ ? getKB_(code, buffer) : 0; }
int SpeechLibrary::GetChrData(const char* text, std::uint8_t* buffer) { return getChr_ ? getChr_(text, buffer) : 0; }
int SpeechLibrary::GetSymData(const char* symbols, std::uint8_t* buffer) {
    return getSym_ ? getSym_(symbols, buffer) : 0;
}
int SpeechLibrary::KB2Sym(int code, char* out256) { return kb2Sym_ ? kb2Sym_(code, out256) : 0; }
int SpeechLibrary::Chr2Sym(const char* text, char* out256) { return chr2Sym_ ? chr2Sym_(text, out256) : 0; }

bool SpeechLibrary::ShowDialog(const std::string& folder, const char* function) {
    auto library = platform::SharedLibrary::Open(folder + kFileName);
    if (!library) return false;
    auto show = Find<SLShowFn>(*library, function);
    if (!show) return false;
    // The library is held by the local handle, so it stays loaded until the dialog function
    // returns.
    show();
    return true;
}

} // namespace scribo
