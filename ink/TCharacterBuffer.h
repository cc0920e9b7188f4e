#pragma once

#include "ink/TCharRecord.h"
#include "ink/TMyBuffer.h"

namespace scribo {

// Characters, six words each in record order, with the few measures segmentation works with.
class TCharacterBuffer : public TMyBuffer {
public:
    int AddCharacter(const TCharRecord& Character);
    TCharRecord GetCharacter(int Index) const;
    void PutCharacter(int Index, const TCharRecord& Character);

    // Joins character Index + 1 into character Index (stroke range extended, boxes united). Does
    // nothing when there is no character after Index.
    void MergeWithNext(int Index);
    // Distance between the centres of two boxes, rounded; -1 when either index is past the end.
    int CentreDistance(int A, int B) const;
    // Box area, never 0 so that it can divide.
    int Area(int Index) const;
    // The largest Area, 0 for an empty buffer.
    int MaxArea() const;
};

} // namespace scribo
