#pragma once

#include "engine/Glyphex.h"

namespace scribo {

// The ten functions of the recognition engine library, resolved by name at run time.
struct GlyphexEntryPoints {
    HSStartCharRecogEngineFn HSStartCharRecogEngine = nullptr;
    HSEndCharRecogEngineFn HSEndCharRecogEngine = nullptr;
    HSCharRecognizeFn HSCharRecognize = nullptr;
    HSInitAdaptationFn HSInitAdaptation = nullptr;
    HSExitAdaptationFn HSExitAdaptation = nullptr;
    HSCharacterAdaptationFn HSCharacterAdaptation = nullptr;
    HSGetAdaptationCharacterNumberFn HSGetAdaptationCharacterNumber = nullptr;
    HSGetAdaptationCharacterBufferLengthFn HSGetAdaptationCharacterBufferLength = nullptr;
    HSGetAdaptationCharacterFn HSGetAdaptationCharacter = nullptr;
    HSDeleteAdaptationCharacterFn HSDeleteAdaptationCharacter = nullptr;
};

// The engine's start mode that reads the dictionary from a file.
inline constexpr int kStartFromFile = 2;
// The candidate buffer: up to ten codes and a zero word, with one word to spare.
inline constexpr int kCandidateWords = 12;

} // namespace scribo
