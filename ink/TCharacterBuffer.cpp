/*
 * Stores characters as records of the base buffer and works out merges and measures from unpacked
 * copies. Packing and unpacking go through the RecordElement helpers, so the word layout stays out
 * of this code. A changed copy takes effect only once PutCharacter writes it back.
 */
#include "ink/TCharacterBuffer.h"

#include "ink/RecordElement.h"

#include <algorithm>
#include <cmath>

namespace scribo {

int TCharacterBuffer::AddCharacter(const TCharRecord& Character) {
    return Add(detail::RecordElement(Character.FirstStroke, Character.LastStroke, Character.Box));
}

TCharRecord TCharacterBuffer::GetCharacter(int Index) const {
    TBufferElement e;
    Get(Index, e);
    return {detail::RecordIndex(e, 0), detail::RecordIndex(e, 1), detail::RecordBox(e)};
}

void TCharacterBuffer::PutCharacter(int Index, const TCharRecord& Character) {
    Put(Index, detail::RecordElement(Character.FirstStroke, Character.LastStroke, Character.Box));
}

void TCharacterBuffer::MergeWithNext(int Index) {
    if (Index + 1 > Count() - 1) {
        return;
    }
    TCharRecord merged = GetCharacter(Index);
    const TCharRecord next = GetCharacter(Index + 1);
    // Strokes 0-2 and 3-4 become 0-4. Delete then moves later characters down by one index.
    merged.LastStroke = next.LastStroke;
    merged.Box = merged.Box.United(next.Box);
    PutCharacter(Index, merged);
    Delete(Index + 1);
}

int TCharacterBuffer::CentreDistance(int A, int B) const {
    if (A > Count() - 1 || B > Count() - 1) {
        return -1;
    }
    const TInkBox a = GetCharacter(A).Box;
    const TInkBox b = GetCharacter(B).Box;
    // Centres are halved as integers: sides 0 and 5 give 2, not 2.5.
    const double dx = (a.Left + a.Right) / 2 - (b.Left + b.Right) / 2;
    const double dy = (a.Top + a.Bottom) / 2 - (b.Top + b.Bottom) / 2;
    return static_cast<int>(std::lround(std::sqrt(dx * dx + dy * dy)));
}

int TCharacterBuffer::Area(int Index) const {
    const TInkBox box = GetCharacter(Index).Box;
    const int area = box.Width() * box.Height();
    // A dot or a straight level or upright line has a side of 0, so its area counts as 1.
    return area == 0 ? 1 : area;
}

int TCharacterBuffer::MaxArea() const {
    int result = 0;
    for (int i = 0; i < Count(); ++i) {
        result = std::max(result, Area(i));
    }
    return result;
}

} // namespace scribo
