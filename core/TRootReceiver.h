#pragma once

#include "core/TBasicReceiver.h"

#include <cstdint>

namespace scribo {

// What the main form needs of the root of the receiver tree: points only pass while Enabled,
// the virtual-key layout follows the calibration, and the tray menu shows the about box.
class TRootReceiver : public TBasicReceiver {
public:
    bool Enabled = false;

    virtual void SetLayout(std::uint8_t Letter) = 0;
    // The about box between 125 and 126, without hiding or showing the candidate windows.
    virtual void ShowAboutBox() = 0;
};

} // namespace scribo
