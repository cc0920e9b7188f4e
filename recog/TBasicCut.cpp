#include "recog/TBasicCut.h"

#include "ink/TCharacterBuffer.h"
#include "recog/BoxGeometry.h"

namespace scribo {

void TBasicCut::Cut(TCharacterBuffer& Buffer) {
    if (!Enabled) {
        return;
    }
    bool changed = true;
    while (changed && Buffer.Count() >= 2) {
        changed = BackwardPass(Buffer);
        if (Buffer.Count() < 2) {
            return;
        }
        changed = ForwardPass(Buffer) || changed;
    }
}

bool TBasicCut::Touching(const TCharacterBuffer& buffer, int a, int b) const {
    return !IsApart(buffer.GetCharacter(a).Box, buffer.GetCharacter(b).Box, GapDivisor);
}

// From the end towards the start: a merged character is compared again with the one before it.
bool TBasicCut::BackwardPass(TCharacterBuffer& buffer) const {
    bool changed = false;
    for (int k = buffer.Count() - 1; k >= 1; --k) {
        if (Touching(buffer, k, k - 1)) {
            buffer.MergeWithNext(k - 1);
            changed = true;
        }
    }
    return changed;
}

// From the start towards the end, one step per character whether it merged or not: a freshly
// merged character waits for the next round to meet its new right neighbour.
bool TBasicCut::ForwardPass(TCharacterBuffer& buffer) const {
    bool changed = false;
    for (int i = 0; i < buffer.Count() - 1; ++i) {
        if (Touching(buffer, i, i + 1)) {
            buffer.MergeWithNext(i);
            changed = true;
        }
    }
    return changed;
}

} // namespace scribo
