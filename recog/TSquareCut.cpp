#include "recog/TSquareCut.h"

#include "ink/TCharacterBuffer.h"

#include <cstdint>

namespace scribo {
namespace {

// In 64 bits: areas of ink far outside the writing area would overflow the product.
bool IsSmall(const TCharacterBuffer& buffer, int maxArea, int k) {
    return std::int64_t{maxArea} * 10 / buffer.Area(k) > 160;
}

// Joins character k (neither first nor last) into the neighbour with the nearer centre; on a tie
// into the previous one.
void MergeIntoNearer(TCharacterBuffer& buffer, int k) {
    if (buffer.CentreDistance(k, k + 1) < buffer.CentreDistance(k, k - 1)) {
        buffer.MergeWithNext(k);
    } else {
        buffer.MergeWithNext(k - 1);
    }
}

} // namespace

void TSquareCut::Cut(TCharacterBuffer& Buffer) {
    if (!Enabled) {
        return;
    }
    bool changed = true;
    while (changed) {
        changed = BackwardPass(Buffer);
        changed = ForwardPass(Buffer) || changed;
    }
}

bool TSquareCut::BackwardPass(TCharacterBuffer& buffer) {
    bool changed = false;
    const int maxArea = buffer.MaxArea();
    for (int k = buffer.Count() - 1; k >= 0; --k) {
        if (!IsSmall(buffer, maxArea, k)) {
            continue;
        }
        changed = true;
        if (k == 0) {
            buffer.MergeWithNext(0);
        } else if (k == buffer.Count() - 1) {
            buffer.MergeWithNext(k - 1);
        } else {
            MergeIntoNearer(buffer, k);
        }
    }
    return changed;
}

// The last character is not looked at here; the backward pass already has.
bool TSquareCut::ForwardPass(TCharacterBuffer& buffer) {
    bool changed = false;
    const int maxArea = buffer.MaxArea();
    int k = 0;
    while (k < buffer.Count() - 1) {
        if (!IsSmall(buffer, maxArea, k)) {
            ++k;
            continue;
        }
        changed = true;
        if (k == 0) {
            buffer.MergeWithNext(0); // and look at the grown first character again
        } else {
            MergeIntoNearer(buffer, k);
            ++k;
        }
    }
    return changed;
}

} // namespace scribo
