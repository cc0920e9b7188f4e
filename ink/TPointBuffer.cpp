/*
 * Translates between packed points and buffer elements, X in word 0 and Y in word 1; adding and
 * overwriting share one conversion, so GetPoint can reverse either.
 */
#include "ink/TPointBuffer.h"

namespace scribo {
namespace {

TBufferElement PointElement(std::uint32_t packed) {
    const TPenPoint p = TPenPoint::FromPacked(packed);
    TBufferElement e;
    e.Size = 2;
    e.Data[0] = p.X;
    e.Data[1] = p.Y;
    return e;
}

} // namespace

int TPointBuffer::AddPoint(std::uint32_t P) { return Add(PointElement(P)); }

std::uint32_t TPointBuffer::GetPoint(int Index) const {
    TBufferElement e;
    Get(Index, e);
    return TPenPoint{e.Data[0], e.Data[1]}.Packed();
}

void TPointBuffer::PutPoint(int Index, std::uint32_t P) { Put(Index, PointElement(P)); }

} // namespace scribo
