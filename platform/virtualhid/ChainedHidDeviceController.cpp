#include "platform/virtualhid/ChainedHidDeviceController.h"

namespace scribo::platform::virtualhid {

ChainedHidDeviceController::ChainedHidDeviceController(std::unique_ptr<HidDeviceController> first,
                                                       std::unique_ptr<HidDeviceController> second)
    : first_(std::move(first)), second_(std::move(second)) {}

void ChainedHidDeviceController::SetOnDeviceChange(DeviceChangeHandler handler) {
    // Each raises it once at once; the second look finds what the first did not.
    first_->SetOnDeviceChange(handler);
    second_->SetOnDeviceChange(std::move(handler));
}

void ChainedHidDeviceController::SetOnUnplug(UnplugHandler handler) {
    auto forget = [this, handler](HidDevice& device) {
        if (handler) handler(device);
        owners_.erase(&device);
    };
    first_->SetOnUnplug(forget);
    second_->SetOnUnplug(forget);
}

void ChainedHidDeviceController::SetOnData(DataHandler handler) {
    first_->SetOnData(handler);
    second_->SetOnData(std::move(handler));
}

void ChainedHidDeviceController::Enumerate(const EnumerateCallback& callback) {
    bool goOn = true;
    for (HidDeviceController* component : {first_.get(), second_.get()}) {
        if (!goOn) return;
        component->Enumerate([&](HidDevice& device) {
            // Noted before the callback, which may check the device out at once.
            owners_[&device] = component;
            // Kept outside the lambda so that a stop in the first component also skips the second.
            goOn = callback(device);
            return goOn;
        });
    }
}

HidDeviceController* ChainedHidDeviceController::OwnerOf(const HidDevice& device) const {
    const auto it = owners_.find(&device);
    return it == owners_.end() ? nullptr : it->second;
}

bool ChainedHidDeviceController::CheckOut(HidDevice& device) {
    HidDeviceController* owner = OwnerOf(device);
    return owner && owner->CheckOut(device);
}

void ChainedHidDeviceController::CheckIn(HidDevice& device) {
    if (HidDeviceController* owner = OwnerOf(device)) owner->CheckIn(device);
}

bool ChainedHidDeviceController::IsStandIn(const HidDevice& device) const {
    const HidDeviceController* owner = OwnerOf(device);
    return owner == second_.get() || (owner && owner->IsStandIn(device));
}

} // namespace scribo::platform::virtualhid
