#pragma once

#include "platform/HidDeviceController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace scribo::platform::virtualhid {

// A HID device that lives in this process (an on-screen pad, for instance). It hands its input
// reports to whoever holds it checked out; while nobody does, they go nowhere, as with a real
// device that has not been claimed.
class LocalHidDevice : public HidDevice {
public:
    using InputSink = std::function<void(HidDevice& device, std::uint8_t reportId, std::span<const std::uint8_t> data)>;

    // Its answers are computed while it is asked.
    bool AnswersAtOnce() const override { return true; }

    void SetInputSink(InputSink sink) {
        const bool was = HasInputSink();
        sink_ = std::move(sink);
        if (was != HasInputSink() && OnClaimChange) OnClaimChange(HasInputSink());
    }
    bool HasInputSink() const { return static_cast<bool>(sink_); }

    // Called when the device is checked out (true) or given back (false).
    std::function<void(bool claimed)> OnClaimChange;

protected:
    void SendInput(std::uint8_t reportId, std::span<const std::uint8_t> data) {
        if (sink_) sink_(*this, reportId, data);
    }

private:
    InputSink sink_;
};

// The HID component for devices that live in this process. Notifications are raised at once on
// the calling thread, which must be the user-interface thread (the devices are fed from window
// events there). The controller shares the devices with whoever feeds them, so neither end
// outlives the other's use of them.
class LocalHidDeviceController : public HidDeviceController {
public:
    ~LocalHidDeviceController() override;

    void SetOnDeviceChange(DeviceChangeHandler handler) override;
    // Nothing is ever unplugged: the devices stay for the controller's life.
    void SetOnUnplug(UnplugHandler) override {}
    void SetOnData(DataHandler handler) override { onData_ = std::move(handler); }
    void Enumerate(const EnumerateCallback& callback) override;
    bool CheckOut(HidDevice& device) override;
    void CheckIn(HidDevice& device) override;

    void Plug(std::shared_ptr<LocalHidDevice> device);

private:
    void RaiseDeviceChange();
    LocalHidDevice* Find(const HidDevice& device) const;

    std::vector<std::shared_ptr<LocalHidDevice>> devices_;
    DeviceChangeHandler onChange_;
    DataHandler onData_;
};

} // namespace scribo::platform::virtualhid
