#pragma once

namespace scribo {

class TCharacterBuffer;

// One step of segmentation: merges neighbouring character records of the buffer in place. A
// disabled method leaves the buffer alone.
class TCutMethod {
public:
    TCutMethod() = default;
    TCutMethod(const TCutMethod&) = delete;
    TCutMethod& operator=(const TCutMethod&) = delete;

    virtual void Cut(TCharacterBuffer& Buffer) = 0;

    virtual ~TCutMethod() = default;

    bool Enabled = true;
};

} // namespace scribo
