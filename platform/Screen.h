#pragma once

#include "platform/Geometry.h"

namespace scribo::platform {

// The screen the ink is drawn over: the writing area maps onto its whole size.
class Screen {
public:
    virtual ~Screen() = default;
    virtual Size ScreenSize() const = 0;
};

} // namespace scribo::platform
