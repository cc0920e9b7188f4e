/*
 * Grows a bounding box around the points of a stroke and, at the (0, 0) point that ends it, raises
 * the code of the first key holding the whole box.
 */
#include "virtualkeys/TDataTrigger.h"

#include <algorithm>

namespace scribo {

TDataTrigger::TDataTrigger(std::string folder) : Buttons_(std::move(folder)) { Reset(); }

void TDataTrigger::Reset() {
    HasPoints_ = false;
    TapBox_ = kNoBox;
    StrokeCount_ = 0;
}

void TDataTrigger::PutPoint(int X, int Y, int) {
    if (X == 0 && Y == 0) {
        EndStroke();
        return;
    }
    HasPoints_ = true;
    // kNoBox is inside out, so a first point of (300, 40) sets all four bounds, giving Left and
    // Right 300, Top and Bottom 40.
    TapBox_.Left = std::min(TapBox_.Left, X);
    TapBox_.Right = std::max(TapBox_.Right, X);
    TapBox_.Top = std::min(TapBox_.Top, Y);
    TapBox_.Bottom = std::max(TapBox_.Bottom, Y);
}

void TDataTrigger::EndStroke() {
    if (HasPoints_) {
        ++StrokeCount_;
        if (FirstOnly && StrokeCount_ > 1) return;
        // The command may reset this trigger on its way up; the box is taken first.
        const TBox box = TapBox_;
        TapBox_ = kNoBox;
        HasPoints_ = false;
        if (const auto code = Buttons_.FindRegion(box)) RaiseCommand(*code);
    }
    TapBox_ = kNoBox;
    HasPoints_ = false;
}

} // namespace scribo
