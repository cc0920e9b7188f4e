// The C interface: each export drives the one process-wide engine and turns every failure,
// including running out of memory, into its documented integer result.

#include "engine/Glyphex.h"

#include <new>

#include "engine/Engine.h"

namespace {

// Built on the first call to any export; if construction throws, the next call tries again.
glyphex::Engine& TheEngine() {
    static glyphex::Engine engine;
    return engine;
}

// Stops exceptions at the C boundary, which C callers cannot unwind through. onFailure is whatever
// number the particular export uses for failure.
template <class F> int32_t Guarded(int32_t onFailure, F f) {
    try {
        return f();
    } catch (...) {
        return onFailure;
    }
}

} // namespace

extern "C" {

int32_t GLYPHEX_CALL HSStartCharRecogEngine(const void* source, int32_t mode) {
    return Guarded(0, [&] {
        // Fetched inside the guard, so an exception while the engine is being constructed also
        // becomes 0.
        glyphex::Engine& e = TheEngine();
        if (mode == 2) return e.StartFromFile(static_cast<const char*>(source)) ? 1 : 0;
        if (mode == 1) return e.StartBorrowed(static_cast<const uint8_t*>(source)) ? 1 : 0;
        // Any other mode is refused without a start attempt.
        return 0;
    });
}

int32_t GLYPHEX_CALL HSEndCharRecogEngine(void) {
    TheEngine().End();
    return 1;
}

int32_t GLYPHEX_CALL HSCharRecognize(const int16_t* ink, uint16_t* candidates, int32_t range) {
    // An exception gives 0, the same number as a call that finds no candidates.
    return Guarded(0, [&] { return TheEngine().Recognize(ink, candidates, range); });
}

int32_t GLYPHEX_CALL HSInitAdaptation(const char* finePath, const char* coarsePath, const char* inkPath) {
    return Guarded(0, [&] { return TheEngine().InitAdaptation(finePath, coarsePath, inkPath) ? 1 : 0; });
}

int32_t GLYPHEX_CALL HSExitAdaptation(const char* finePath, const char* coarsePath, const char* inkPath) {
    return Guarded(0, [&] { return TheEngine().ExitAdaptation(finePath, coarsePath, inkPath) ? 1 : 0; });
}

int32_t GLYPHEX_CALL HSCharacterAdaptation(int32_t code, const int16_t* ink) {
    // The result is 1 whether Teach returns or throws, so it does not tell the caller which
    // happened.
    return Guarded(1, [&] {
        // Only the low 16 bits of the code are kept: 0x14E00 arrives as 0x4E00.
        TheEngine().Teach(static_cast<uint16_t>(code), ink);
        return 1;
    });
}

int32_t GLYPHEX_CALL HSGetAdaptationCharacterNumber(void) { return TheEngine().SampleCount(); }

int32_t GLYPHEX_CALL HSGetAdaptationCharacterBufferLength(int32_t index) { return TheEngine().SampleLength(index); }

int32_t GLYPHEX_CALL HSGetAdaptationCharacter(int32_t index, int16_t* buffer) {
    return TheEngine().Sample(index, buffer);
}

int32_t GLYPHEX_CALL HSDeleteAdaptationCharacter(int32_t index) {
    // An exception gives -1 here, unlike the 0 or 1 of the other guarded exports.
    return Guarded(-1, [&] { return TheEngine().DeleteSample(index); });
}

} // extern "C"
