/*
 * Squares the boxes of thin records in place and merges none; the basic cut that follows in
 * TCutAgent's chain does the joining.
 */
#include "recog/TEnlargeCut.h"

#include "ink/TCharacterBuffer.h"
#include "recog/BoxGeometry.h"

namespace scribo {

void TEnlargeCut::Cut(TCharacterBuffer& Buffer) {
    if (!Enabled) {
        return;
    }
    for (int i = 0; i < Buffer.Count(); ++i) {
        TCharRecord character = Buffer.GetCharacter(i);
        const int w = character.Box.Width();
        const int h = character.Box.Height();
        // A box 10 by 41 qualifies (400 < 410), 10 by 40 does not.
        if (w * 40 < h * 10 || h * 40 < w * 10) {
            character.Box = MakeSquare(character.Box);
            Buffer.PutCharacter(i, character);
        }
    }
}

} // namespace scribo
