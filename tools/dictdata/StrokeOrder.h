#pragma once

#include "tools/dictdata/Strokes.h"

#include <optional>

namespace scribo::dictdata {

struct StrokeOrderOptions {
    // Mean distance (1024 box) between two strokes, compared point by point along their length
    // after both characters are fitted to the same box, up to which they count as the same stroke.
    double sameStroke = 130;
    // A stroke counts as written the other way only when the reversed comparison is clearly the
    // better one; short strokes (dots) have no telling direction.
    double reversalMargin = 60;
    double minDirectedLength = 80;
};

// How another source writes the same character, measured against ours.
struct OtherOrder {
    // True when the strokes correspond one to one (same count, each matched by shape and
    // position); the order is then made of our strokes, otherwise of the other source's shapes
    // fitted to our box.
    bool fromOurShapes = false;
    Strokes strokes;
};

// Nothing when the other source writes the strokes it shares with ours in the same order and
// direction, or when too few of them can be matched to tell.
std::optional<OtherOrder> CompareStrokeOrder(const Strokes& ours, const Strokes& theirs,
                                             const StrokeOrderOptions& options = {});

// The commonest order that no source lists: of the first horizontal and vertical written one
// after the other that cross (as in 十), the other one first. Nothing when no such pair exists.
std::optional<Strokes> CrossingSwapped(const Strokes& ours);

} // namespace scribo::dictdata
