// libFuzzer target: starts the engine on arbitrary bytes and recognises arbitrary ink.
//
// The first input byte picks what the rest is:
//   0: a whole dictionary image, started as it is, then one fixed character recognised;
//   1: (offset, byte) patches to a valid small dictionary, then ink from what follows;
//   2+: a recognition range and ink for the valid small dictionary.
// Random bytes rarely make a dictionary that passes the start-up checks, so the patched mode
// keeps the fuzzer close to valid images where the checks matter most.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/Engine.h"
#include "testing/TestDictionary.h"

namespace {

const std::vector<std::uint8_t>& ValidImage() {
    static const std::vector<std::uint8_t> image = glyphex::test::SimpleDictionary();
    return image;
}

// Ink from raw bytes: int16 pairs, always ended so the engine finds the end pair.
std::vector<std::int16_t> InkFrom(const std::uint8_t* data, std::size_t size) {
    std::vector<std::int16_t> ink(size / 2);
    if (!ink.empty()) std::memcpy(ink.data(), data, ink.size() * 2);
    if (ink.size() % 2) ink.pop_back();
    ink.push_back(-1);
    ink.push_back(-1);
    return ink;
}

void Recognize(glyphex::Engine& engine, const std::vector<std::int16_t>& ink, std::int32_t range) {
    std::uint16_t candidates[12];
    const int n = engine.Recognize(ink.data(), candidates, range);
    if (n < 0 || n > 10 || candidates[n] != 0) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static glyphex::Engine engine;
    const std::uint8_t mode = data[0];
    ++data;
    --size;
    const std::vector<std::int16_t> fixedInk = glyphex::ToInkArray(glyphex::test::SimpleCharacters()[4].ink);

    if (mode == 0) {
        if (engine.StartFromImage(std::span(data, size))) Recognize(engine, fixedInk, 0xFFFF);
        engine.End();
        return 0;
    }
    if (mode == 1) {
        std::vector<std::uint8_t> image = ValidImage();
        std::size_t i = 0;
        const std::size_t patches = size > 0 ? data[i++] % 16 : 0;
        for (std::size_t p = 0; p < patches && i + 4 <= size; ++p, i += 4) {
            std::uint32_t offset = 0;
            std::memcpy(&offset, data + i, 3);
            image[offset % image.size()] = data[i + 3];
        }
        if (engine.StartFromImage(image)) Recognize(engine, InkFrom(data + i, size - i), 0xFFFF);
        engine.End();
        return 0;
    }
    if (!engine.Started() && !engine.StartFromImage(ValidImage())) __builtin_trap();
    std::int32_t range = 0xFFFF;
    if (size >= 4) {
        std::memcpy(&range, data, 4);
        data += 4;
        size -= 4;
    }
    Recognize(engine, InkFrom(data, size), range);
    return 0;
}
