#include "platform/virtualhid/LocalHidDeviceController.h"

#include <algorithm>

namespace scribo::platform::virtualhid {

LocalHidDeviceController::~LocalHidDeviceController() {
    // The devices may outlive us in their feeders' hands: they must not call into freed handlers.
    for (auto& device : devices_) device->SetInputSink(nullptr);
}

void LocalHidDeviceController::SetOnDeviceChange(DeviceChangeHandler handler) {
    onChange_ = std::move(handler);
    RaiseDeviceChange();
}

void LocalHidDeviceController::RaiseDeviceChange() {
    if (onChange_) {
        DeviceChangeHandler handler = onChange_;
        handler();
    }
}

void LocalHidDeviceController::Enumerate(const EnumerateCallback& callback) {
    // A copy: the callback may check devices out or in, and a handler may plug or unplug.
    const auto devices = devices_;
    for (const auto& device : devices)
        if (!callback(*device)) return;
}

LocalHidDevice* LocalHidDeviceController::Find(const HidDevice& device) const {
    const auto it = std::find_if(devices_.begin(), devices_.end(), [&](const auto& d) { return d.get() == &device; });
    return it == devices_.end() ? nullptr : it->get();
}

bool LocalHidDeviceController::CheckOut(HidDevice& device) {
    LocalHidDevice* local = Find(device);
    if (!local || local->HasInputSink()) return false;
    local->SetInputSink([this](HidDevice& d, std::uint8_t reportId, std::span<const std::uint8_t> data) {
        if (onData_) onData_(d, reportId, data);
    });
    return true;
}

void LocalHidDeviceController::CheckIn(HidDevice& device) {
    if (LocalHidDevice* local = Find(device)) local->SetInputSink(nullptr);
}

void LocalHidDeviceController::Plug(std::shared_ptr<LocalHidDevice> device) {
    if (!device || Find(*device)) return;
    devices_.push_back(std::move(device));
    RaiseDeviceChange();
}

} // namespace scribo::platform::virtualhid
