// A stand-in for the recognition engine library, built only for the tests: it exports the ten
// engine functions with canned answers, and a few StubGlyphex_ functions through which a test
// queues answers and reads back how it was called.

#include "engine/Glyphex.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

// The engine's own declarations make sure the stub exports what the real library does.
#define STUB_EXPORT extern "C" GLYPHEX_API

namespace {

struct State {
    int startResult = -1; // -1: succeed exactly when given an image, or a file that opens
    int starts = 0;
    int ends = 0;
    std::string dictionary;
    const void* image = nullptr;
    int mode = 0;
    int recognitions = 0;
    int lastRange = 0;
    std::vector<std::int16_t> lastInk;
    std::deque<std::vector<std::uint16_t>> answers;
};

State& S() {
    static State state;
    return state;
}

} // namespace

STUB_EXPORT int HSStartCharRecogEngine(const void* source, int mode) {
    ++S().starts;
    S().mode = mode;
    if (mode == 1) S().image = source;
    if (mode == 2) S().dictionary = static_cast<const char*>(source);
    if (S().startResult >= 0) return S().startResult;
    if (mode == 1) return source != nullptr ? 1 : 0;
    if (mode != 2) return 0;
    FILE* file = std::fopen(S().dictionary.c_str(), "rb");
    if (!file) return 0;
    std::fclose(file);
    return 1;
}

STUB_EXPORT int HSEndCharRecogEngine() {
    ++S().ends;
    return 1;
}

// Writes the next queued answer as it stands (up to the twelve words the client provides), or a
// single zero word when none is queued.
STUB_EXPORT int HSCharRecognize(const std::int16_t* ink, std::uint16_t* candidates, int range) {
    ++S().recognitions;
    S().lastRange = range;
    S().lastInk.clear();
    for (std::size_t i = 0;; i += 2) {
        S().lastInk.push_back(ink[i]);
        S().lastInk.push_back(ink[i + 1]);
        if (ink[i + 1] == -1) break;
    }
    std::vector<std::uint16_t> answer;
    if (!S().answers.empty()) {
        answer = S().answers.front();
        S().answers.pop_front();
    }
    if (answer.empty()) answer.push_back(0);
    std::memcpy(candidates, answer.data(), answer.size() * sizeof(std::uint16_t));
    int count = 0;
    while (count < static_cast<int>(answer.size()) && answer[static_cast<std::size_t>(count)] != 0) ++count;
    return count;
}

STUB_EXPORT int HSInitAdaptation(const char*, const char*, const char*) { return 0; }
STUB_EXPORT int HSExitAdaptation(const char*, const char*, const char*) { return 0; }
STUB_EXPORT int HSCharacterAdaptation(int, const std::int16_t*) { return 1; }
STUB_EXPORT int HSGetAdaptationCharacterNumber() { return -1; }
STUB_EXPORT int HSGetAdaptationCharacterBufferLength(int) { return -1; }
STUB_EXPORT int HSGetAdaptationCharacter(int, std::int16_t*) { return 0; }
STUB_EXPORT int HSDeleteAdaptationCharacter(int) { return -1; }

// --- Test control ---

STUB_EXPORT void StubGlyphex_SetStartResult(int result) { S().startResult = result; }
STUB_EXPORT void StubGlyphex_QueueAnswer(const std::uint16_t* words, int count) {
    S().answers.emplace_back(words, words + count);
}
STUB_EXPORT int StubGlyphex_Starts() { return S().starts; }
STUB_EXPORT int StubGlyphex_Ends() { return S().ends; }
STUB_EXPORT const char* StubGlyphex_Dictionary() { return S().dictionary.c_str(); }
STUB_EXPORT int StubGlyphex_Mode() { return S().mode; }
STUB_EXPORT const void* StubGlyphex_Image() { return S().image; }
STUB_EXPORT int StubGlyphex_Recognitions() { return S().recognitions; }
STUB_EXPORT int StubGlyphex_LastRange() { return S().lastRange; }
STUB_EXPORT int StubGlyphex_LastInk(const std::int16_t** ink) {
    *ink = S().lastInk.data();
    return static_cast<int>(S().lastInk.size());
}
