/*
 * Walks the buffer once from the front and merges close one-stroke neighbours. The index moves on
 * after a merge, so a pair takes in no third piece: four close strokes become two pairs.
 */
#include "recog/TSingleStrokeCut.h"

#include "ink/TCharacterBuffer.h"
#include "recog/BoxGeometry.h"

namespace scribo {
namespace {

bool IsSingleStroke(const TCharRecord& character) { return character.FirstStroke == character.LastStroke; }

} // namespace

void TSingleStrokeCut::Cut(TCharacterBuffer& Buffer) {
    if (!Enabled) {
        return;
    }
    for (int i = 0; i <= Buffer.Count() - 2; ++i) {
        const TCharRecord current = Buffer.GetCharacter(i);
        const TCharRecord next = Buffer.GetCharacter(i + 1);
        if (IsSingleStroke(current) && IsSingleStroke(next) && !IsApart(next.Box, current.Box, 3)) {
            Buffer.MergeWithNext(i);
        }
    }
}

} // namespace scribo
