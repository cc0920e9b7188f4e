#pragma once

// A full-size synthetic dictionary: 10,836 classes with template counts and vector length of a
// real one, every template made from a random "character" through the engine's own pipeline,
// so that coarse distances and segment counts behave like real ones.

#include <cstdint>
#include <vector>

#include "engine/DictionaryWriter.h"
#include "engine/FeaturePipeline.h"
#include "testing/TestDictionary.h"

namespace glyphex::bench {

struct GroupShape {
    int classes;
    int templatesPerClass;
};

// Digits, upper- and lower-case letters, punctuation, level-1 and level-2 simplified Chinese,
// traditional Chinese: 10,836 classes in all.
inline constexpr GroupShape kGroups[kGroupCount] = {{10, 20},  {26, 10},  {26, 10}, {32, 10},
                                                    {3755, 3}, {3008, 2}, {3979, 2}};
inline constexpr int kFineTemplatesPerClass = 3;

// A random character of 2..14 strokes with 2..5 points each, in a 1000-unit box.
inline Ink RandomCharacter(test::Lcg& rng) {
    std::vector<std::vector<Pair>> strokes(static_cast<std::size_t>(rng.Range(2, 14)));
    for (auto& stroke : strokes) {
        Pair p{rng.Range(50, 950), rng.Range(50, 950)};
        const int points = rng.Range(2, 5);
        for (int i = 0; i < points; ++i) {
            stroke.push_back(p);
            p = Pair{std::clamp(p.x + rng.Range(-300, 300), 0, 1000), std::clamp(p.y + rng.Range(-300, 300), 0, 1000)};
        }
    }
    return InkFromStrokes(strokes);
}

// The same character written again: every point moved a little, every segment made dense as
// tablet ink is.
inline Ink Rewrite(const Ink& ink, test::Lcg& rng) {
    Ink out;
    for (std::size_t i = 0; i < ink.size(); ++i) {
        const Pair p = ink[i];
        if (!IsSample(p)) {
            out.push_back(p);
            continue;
        }
        const Pair moved{p.x + rng.Range(-25, 25), p.y + rng.Range(-25, 25)};
        if (!out.empty() && IsSample(out.back())) {
            const Pair from = out.back();
            for (int s = 1; s < 8; ++s)
                out.push_back(Pair{from.x + (moved.x - from.x) * s / 8, from.y + (moved.y - from.y) * s / 8});
        }
        out.push_back(moved);
    }
    for (Pair& p : out) {
        if (IsSample(p)) p = Pair{std::max(p.x, 0), std::max(p.y, 0)};
    }
    return out;
}

struct Synthetic {
    std::vector<std::uint8_t> image;
    std::vector<Ink> prototypes; // one per class
};

inline Synthetic MakeSynthetic(int vectorLength, std::uint32_t seed = 1) {
    test::Lcg rng(seed);
    DictionaryContent c = test::BaseContent(vectorLength, seed);
    c.divisor = 64;
    const test::ContentProjection projection(c);
    Synthetic s;
    int cls = 0;
    for (int g = 0; g < kGroupCount; ++g) {
        for (int k = 0; k < kGroups[g].classes; ++k, ++cls) {
            const Ink proto = RandomCharacter(rng);
            s.prototypes.push_back(proto);
            for (int t = 0; t < kGroups[g].templatesPerClass; ++t) {
                const Ink written = t == 0 ? proto : Rewrite(proto, rng);
                c.groups[g].push_back(CoarseTemplate{static_cast<std::uint16_t>(cls),
                                                     CoarseVector(CoarseFeatures(written), projection.info)});
                if (t < kFineTemplatesPerClass) {
                    const SegmentTable segments = FineSegments(written);
                    if (segments.count > 0)
                        c.fineTemplates.push_back(FineTemplateFromSegments(static_cast<std::uint16_t>(cls), segments));
                }
            }
        }
    }
    s.image = WriteDictionary(c);
    return s;
}

} // namespace glyphex::bench
