#pragma once

#include "ink/TMyBuffer.h"
#include "ink/TPenPoint.h"

#include <cstdint>

namespace scribo {

// Pen points, two words each. Points go in and out packed (see TPenPoint).
class TPointBuffer : public TMyBuffer {
public:
    int AddPoint(std::uint32_t P);
    std::uint32_t GetPoint(int Index) const;
    void PutPoint(int Index, std::uint32_t P);
};

} // namespace scribo
