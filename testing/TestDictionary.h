#pragma once

// Small dictionaries for tests, built with the same writer and feature pipeline a dictionary
// compiler uses.

#include <cstdint>
#include <vector>

#include "engine/DictionaryWriter.h"
#include "engine/FeaturePipeline.h"
#include "engine/Ink.h"

namespace glyphex::test {

// Deterministic pseudo-random numbers, the same on every platform.
class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : state_(seed) {}
    std::uint32_t Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hi - lo + 1)); }

private:
    std::uint32_t state_;
};

inline std::uint16_t CodeOfClass(int cls) { return static_cast<std::uint16_t>(0x4000 + cls); }

// Codes for every class, and a random projection of `length` outputs over all 1024 features.
inline DictionaryContent BaseContent(int length = 16, std::uint32_t seed = 7) {
    DictionaryContent c;
    for (int k = 0; k < kClassCount; ++k) c.codes.push_back(CodeOfClass(k));
    c.vectorLength = length;
    c.featureCount = kFeatureCount;
    c.divisor = 8;
    Lcg rng(seed);
    for (int i = 0; i < length * kFeatureCount; ++i) c.matrix.push_back(static_cast<std::int16_t>(rng.Range(-40, 40)));
    return c;
}

// The projection of a content, with its matrix laid out as in an image.
struct ContentProjection {
    std::vector<std::uint8_t> bytes;
    ProjectionInfo info;
    explicit ContentProjection(const DictionaryContent& c) {
        for (std::int16_t m : c.matrix) {
            bytes.push_back(static_cast<std::uint8_t>(m));
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(m) >> 8));
        }
        info = ProjectionInfo{bytes.data(), c.divisor, c.vectorLength, c.featureCount};
    }
};

// Adds the coarse template (to `group`) and the fine template of one ink.
inline void AddSample(DictionaryContent& c, int group, std::uint16_t cls, const Ink& ink) {
    const ContentProjection projection(c);
    c.groups[group].push_back(CoarseTemplate{cls, CoarseVector(CoarseFeatures(ink), projection.info)});
    const SegmentTable segments = FineSegments(ink);
    if (segments.count > 0) c.fineTemplates.push_back(FineTemplateFromSegments(cls, segments));
}

inline std::vector<Pair> Line(Pair a, Pair b, int steps = 8) {
    std::vector<Pair> s;
    for (int i = 0; i <= steps; ++i) s.push_back(Pair{a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps});
    return s;
}

// A few simple characters in a 1000-unit box, with the class each stands for.
struct NamedInk {
    std::uint16_t cls;
    Ink ink;
};

inline std::vector<NamedInk> SimpleCharacters() {
    return {
        {100, InkFromStrokes({Line({100, 500}, {900, 500})})},
        {101, InkFromStrokes({Line({200, 300}, {800, 300}), Line({100, 700}, {900, 700})})},
        {102,
         InkFromStrokes({Line({200, 200}, {800, 200}), Line({250, 500}, {750, 500}), Line({100, 800}, {900, 800})})},
        {103, InkFromStrokes({Line({500, 100}, {500, 900})})},
        {104, InkFromStrokes({Line({100, 500}, {900, 500}), Line({500, 100}, {500, 900})})},
        {105,
         InkFromStrokes({Line({200, 200}, {800, 200}), Line({800, 200}, {800, 800}), Line({200, 800}, {800, 800})})},
        {106, InkFromStrokes({Line({200, 100}, {800, 900}), Line({800, 100}, {200, 900})})},
    };
}

// A dictionary whose group 4 holds the simple characters.
inline std::vector<std::uint8_t> SimpleDictionary() {
    DictionaryContent c = BaseContent();
    for (const NamedInk& s : SimpleCharacters()) AddSample(c, 4, s.cls, s.ink);
    return WriteDictionary(c);
}

} // namespace glyphex::test
