#pragma once

#include "recog/TCutMethod.h"

namespace scribo {

// Merges neighbours whose boxes are not apart (IsApart with GapDivisor), passing backwards and then
// forwards until a round changes nothing.
class TBasicCut : public TCutMethod {
public:
    void Cut(TCharacterBuffer& Buffer) override;

    int GapDivisor = 0;

private:
    bool BackwardPass(TCharacterBuffer& buffer) const;
    bool ForwardPass(TCharacterBuffer& buffer) const;
    bool Touching(const TCharacterBuffer& buffer, int a, int b) const;
};

} // namespace scribo
