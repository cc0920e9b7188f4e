#pragma once

#include "recog/TGuidedCut.h"

#include <cstdlib>
#include <string_view>

namespace scribo::bench {

// The guided cut's thresholds and costs as command-line options, for the benchmarks that tune it.
inline constexpr const char* kCutTuningUsage =
    "[--by-gaps] [--sure-gap G] [--narrow-gap G] [--join-margin M] [--choices N] [--max-width W] "
    "[--character-cost C] [--thin-cost C] [--thin-width W] [--overlap O] [--overlap-cost C] [--latin-distance D] "
    "[--tall-mark H]";

// Takes argv[i] (and its value, advancing i) into Tuning when it is one of these options.
inline bool ReadCutTuning(int& i, int argc, char** argv, TGuidedCut& Tuning) {
    const std::string_view arg = argv[i];
    if (arg == "--by-gaps") {
        Tuning.WholeLine = false;
        return true;
    }
    if (i + 1 >= argc) return false;
    struct Share {
        std::string_view name;
        double TGuidedCut::*member;
    };
    static constexpr Share kShares[] = {{"--sure-gap", &TGuidedCut::SureGap},
                                        {"--narrow-gap", &TGuidedCut::NarrowGap},
                                        {"--join-margin", &TGuidedCut::JoinMargin},
                                        {"--character-cost", &TGuidedCut::CharacterCost},
                                        {"--thin-cost", &TGuidedCut::ThinCost},
                                        {"--thin-width", &TGuidedCut::ThinWidth},
                                        {"--overlap", &TGuidedCut::Overlap},
                                        {"--overlap-cost", &TGuidedCut::OverlapCost},
                                        {"--latin-distance", &TGuidedCut::LatinDistance},
                                        {"--tall-mark", &TGuidedCut::TallMark}};
    for (const Share& share : kShares) {
        if (arg == share.name) {
            Tuning.*share.member = std::atof(argv[++i]);
            return true;
        }
    }
    if (arg == "--choices") {
        Tuning.OverwideChoices = std::atoi(argv[++i]);
        return true;
    }
    if (arg == "--max-width") { // the widest character, for either way of cutting
        Tuning.MaxWidth = Tuning.WidestCharacter = std::atof(argv[++i]);
        return true;
    }
    return false;
}

} // namespace scribo::bench
