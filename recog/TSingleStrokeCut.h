#pragma once

#include "recog/TCutMethod.h"

namespace scribo {

// One pass that joins neighbouring one-stroke characters under a looser gap test (divisor 3: the
// horizontal gap must exceed the whole wider width). Single strokes left over after the other cuts
// are mostly pieces of one character written with wide gaps.
class TSingleStrokeCut : public TCutMethod {
public:
    void Cut(TCharacterBuffer& Buffer) override;
};

} // namespace scribo
