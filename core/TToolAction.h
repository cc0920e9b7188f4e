#pragma once

#include "core/TBasicReceiver.h"

namespace scribo {

// A receiver that only serves as a command source: the buttons of a tool window raise their codes
// through it into the receiver it is bound to. It takes no points.
class TToolAction final : public TBasicReceiver {
public:
    void Reset() override {}
    void PutPoint(int, int, int) override {}
};

} // namespace scribo
