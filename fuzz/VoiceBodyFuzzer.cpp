// The body of a voice library file as the speech library reads it: a voice name and syllables,
// each a word without blanks.
#include "parlanto/slib/VoiceBody.h"

#include <cctype>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto body = scribo::ParseVoiceBody(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!body) return 0;
    const auto word = [](const std::string& s) {
        for (unsigned char c : s)
            if (std::isspace(c)) return false;
        return !s.empty();
    };
    if (!word(body->voiceName)) __builtin_trap();
    for (const auto& s : body->syllables)
        if (!word(s)) __builtin_trap();
    return 0;
}
