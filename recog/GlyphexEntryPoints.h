#pragma once

#include <cstdint>

namespace scribo {

// The ten functions the recognition engine library exports, as this program calls them.
// Characters are 16-bit codes, first GBK byte in the low half; ink is int16 (x, y) pairs with
// (-1, 0) after each stroke and (-1, -1) at the end.
namespace glyphex_api {
using StartCharRecogEngine = int (*)(const void* source, int mode);
using EndCharRecogEngine = int (*)();
using CharRecognize = int (*)(const std::int16_t* ink, std::uint16_t* candidates, int range);
using InitAdaptation = int (*)(const char* finePath, const char* coarsePath, const char* inkPath);
using ExitAdaptation = int (*)(const char* finePath, const char* coarsePath, const char* inkPath);
using CharacterAdaptation = int (*)(int code, const std::int16_t* ink);
using GetAdaptationCharacterNumber = int (*)();
using GetAdaptationCharacterBufferLength = int (*)(int index);
using GetAdaptationCharacter = int (*)(int index, std::uint16_t* buffer);
using DeleteAdaptationCharacter = int (*)(int index);
} // namespace glyphex_api

struct GlyphexEntryPoints {
    glyphex_api::StartCharRecogEngine HSStartCharRecogEngine = nullptr;
    glyphex_api::EndCharRecogEngine HSEndCharRecogEngine = nullptr;
    glyphex_api::CharRecognize HSCharRecognize = nullptr;
    glyphex_api::InitAdaptation HSInitAdaptation = nullptr;
    glyphex_api::ExitAdaptation HSExitAdaptation = nullptr;
    glyphex_api::CharacterAdaptation HSCharacterAdaptation = nullptr;
    glyphex_api::GetAdaptationCharacterNumber HSGetAdaptationCharacterNumber = nullptr;
    glyphex_api::GetAdaptationCharacterBufferLength HSGetAdaptationCharacterBufferLength = nullptr;
    glyphex_api::GetAdaptationCharacter HSGetAdaptationCharacter = nullptr;
    glyphex_api::DeleteAdaptationCharacter HSDeleteAdaptationCharacter = nullptr;
};

// The engine's start mode that reads the dictionary from a file.
inline constexpr int kStartFromFile = 2;
// The candidate buffer: up to ten codes and a zero word, with one word to spare.
inline constexpr int kCandidateWords = 12;

} // namespace scribo
