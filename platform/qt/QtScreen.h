#pragma once

#include "platform/Screen.h"

namespace scribo::platform::qt {

// The primary screen of the running QGuiApplication.
class QtScreen : public Screen {
public:
    Size ScreenSize() const override;
};

} // namespace scribo::platform::qt
