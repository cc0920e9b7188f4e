#pragma once

#include "recog/TCutMethod.h"

namespace scribo {

// Gives every very elongated character (one side more than four times the other) a square box, so
// that a lone thin stroke reaches the strokes above or below it, or beside it, in later cuts.
class TEnlargeCut : public TCutMethod {
public:
    void Cut(TCharacterBuffer& Buffer) override;
};

} // namespace scribo
