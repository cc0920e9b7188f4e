#pragma once

#include "ink/TMyBuffer.h"
#include "ink/TStrokeRecord.h"

namespace scribo {

// Strokes, six words each in record order.
class TStrokeBuffer : public TMyBuffer {
public:
    int AddStroke(const TStrokeRecord& Stroke);
    TStrokeRecord GetStroke(int Index) const;
    void PutStroke(int Index, const TStrokeRecord& Stroke);
};

} // namespace scribo
