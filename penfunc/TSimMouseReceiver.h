#pragma once

#include "core/TBasicReceiver.h"
#include "virtualkeys/TDataTrigger.h"
#include "penfunc/TSimMouse.h"

#include <string>
#include <string_view>

namespace scribo {

// Mouse mode: every point goes to the virtual-key trigger first, so the printed keys keep
// working, and then to the mouse emulator.
class TSimMouseReceiver : public TBasicReceiver {
public:
    // loop and pointer must outlive the receiver; folder holds the data definition file (the
    // program folder by default).
    TSimMouseReceiver(platform::EventLoop& loop, platform::PointerOutput& pointer, std::string folder = {});

    void Reset() override;
    void PutPoint(int X, int Y, int State) override;
    // A function key resets the emulator first, so that the tap on its virtual key is no click.
    void PutCommand(int Code) override;
    void LoadKeys(std::string_view Key) { Trigger_.LoadKeys(Key); }

    TSimMouse& Mouse() { return Mouse_; }
    TDataTrigger& Trigger() { return Trigger_; }

private:
    TSimMouse Mouse_;
    TDataTrigger Trigger_;
};

} // namespace scribo
