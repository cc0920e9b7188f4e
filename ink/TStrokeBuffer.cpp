/*
 * Stores a stroke as first point, end point, then box; AddStroke and PutStroke must pass them in
 * this order because GetStroke reads the indices back from positions 0 and 1.
 */
#include "ink/TStrokeBuffer.h"

#include "ink/RecordElement.h"

namespace scribo {

int TStrokeBuffer::AddStroke(const TStrokeRecord& Stroke) {
    return Add(detail::RecordElement(Stroke.FirstPoint, Stroke.EndPoint, Stroke.Box));
}

TStrokeRecord TStrokeBuffer::GetStroke(int Index) const {
    TBufferElement e;
    Get(Index, e);
    return {detail::RecordIndex(e, 0), detail::RecordIndex(e, 1), detail::RecordBox(e)};
}

void TStrokeBuffer::PutStroke(int Index, const TStrokeRecord& Stroke) {
    Put(Index, detail::RecordElement(Stroke.FirstPoint, Stroke.EndPoint, Stroke.Box));
}

} // namespace scribo
