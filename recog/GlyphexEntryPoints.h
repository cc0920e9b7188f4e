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

// The engine's start modes: it reads the dictionary from a file, or reads an image the caller
// holds in place, taking its length from the image's headers.
inline constexpr int kStartFromFile = 2;
inline constexpr int kStartFromImage = 1;
// The candidate buffer: up to ten codes and a zero word, with one word to spare.
inline constexpr int kCandidateWords = 12;

} // namespace scribo
