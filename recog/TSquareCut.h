#pragma once

#include "recog/TCutMethod.h"

namespace scribo {

// Merges characters much smaller than the largest one (about a sixteenth of its area or less) into
// the neighbour whose centre is nearer: such a piece is a dot or a short stroke of a character,
// not a character of its own.
class TSquareCut : public TCutMethod {
public:
    void Cut(TCharacterBuffer& Buffer) override;

private:
    static bool BackwardPass(TCharacterBuffer& buffer);
    static bool ForwardPass(TCharacterBuffer& buffer);
};

} // namespace scribo
