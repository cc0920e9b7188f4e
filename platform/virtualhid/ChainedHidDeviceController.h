#pragma once

#include "platform/HidDeviceController.h"

#include <map>
#include <memory>

namespace scribo::platform::virtualhid {

// Two HID components seen as one. The devices of the first are offered before those of the
// second, and those of the second stand in for them (IsStandIn), so a program that falls back on
// a device of its own (the on-screen writing pad) gets the real tablet whenever one is plugged
// in, and its own device otherwise. Handlers go to both; a device is checked out and in by the
// one it came from.
class ChainedHidDeviceController : public HidDeviceController {
public:
    ChainedHidDeviceController(std::unique_ptr<HidDeviceController> first, std::unique_ptr<HidDeviceController> second);

    void SetOnDeviceChange(DeviceChangeHandler handler) override;
    void SetOnUnplug(UnplugHandler handler) override;
    void SetOnData(DataHandler handler) override;
    void Enumerate(const EnumerateCallback& callback) override;
    bool CheckOut(HidDevice& device) override;
    void CheckIn(HidDevice& device) override;
    bool IsStandIn(const HidDevice& device) const override;

private:
    HidDeviceController* OwnerOf(const HidDevice& device) const;

    std::unique_ptr<HidDeviceController> first_;
    std::unique_ptr<HidDeviceController> second_;
    // Which component each device came from, as the last enumerations met them.
    std::map<const HidDevice*, HidDeviceController*> owners_;
};

} // namespace scribo::platform::virtualhid
