#pragma once

#include "core/TBasicReceiver.h"

#include <string_view>

namespace scribo {

// A receiver of one input mode (mouse, handwriting, signature) under the mode switch. Each has
// its own virtual keys, loaded by data definition key: the receiver letter, the layout letter
// and the file name run together ("RMSetting.dat").
class TModeReceiver : public TBasicReceiver {
public:
    virtual void LoadKeys(std::string_view Key) = 0;
};

} // namespace scribo
