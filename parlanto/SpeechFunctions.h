#pragma once

#include <cstdint>

namespace scribo {

// The fetch functions of a speech library, as the output workers call them. Every one returns
// 0 (no sound, nothing written) while no library is bound.
class SpeechFunctions {
public:
    virtual ~SpeechFunctions() = default;
    virtual int GetKBData(int code, std::uint8_t* buffer) = 0;
    virtual int GetChrData(const char* text, std::uint8_t* buffer) = 0;
    virtual int GetSymData(const char* symbols, std::uint8_t* buffer) = 0;
    virtual int KB2Sym(int code, char* out256) = 0;
    virtual int Chr2Sym(const char* text, char* out256) = 0;
};

} // namespace scribo
