#pragma once

// The functions every speech library slib.so exports with C linkage. Text arguments are
// zero-terminated GBK byte strings; sound is 8-bit unsigned mono PCM at the voice's sample rate,
// written from the start of the caller's buffer, at most 2 x SampleRate bytes, and the result is
// the number of bytes written (0: no sound).

#include <cstdint>

extern "C" {

// What the program hands the library at SLInit: the header fields and the place of the voice
// library file. Folder ends with '/'.
struct SLVoiceLibInfo {
    std::int32_t Language;
    std::int32_t DoubleByte;
    std::int32_t VoiceType;
    std::int32_t SampleRate;
    char Folder[4096];
    char FileName[256];
};

// context is opaque to the library. Fetch calls are accepted only after SLInit returned.
using SLInitFn = int (*)(void* context, const SLVoiceLibInfo* info);
using SLExitFn = void (*)();
// code 0 is the warning sound.
using SLGetKBDataFn = int (*)(std::int32_t code, unsigned char* buffer);
using SLGetChrDataFn = int (*)(const char* text, unsigned char* buffer);
// buffer null: non-zero when the symbol string has a sound.
using SLGetSymDataFn = int (*)(const char* symbols, unsigned char* buffer);
// out holds 256 bytes; non-zero when a symbol string was written.
using SLKB2SymFn = int (*)(std::int32_t code, char* out);
using SLChr2SymFn = int (*)(const char* text, char* out);
using SLShowFn = void (*)();

} // extern "C"
