#pragma once

#include "platform/HidDeviceController.h"
#include "platform/Timer.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

struct libusb_context;
struct libusb_device;

namespace scribo::platform::usb {

// The HID component over libusb: follows USB hot-plug, claims a device's HID interface at
// check-out (detaching the kernel's driver and giving it back at check-in), reads its interrupt
// reports on the libusb event thread and hands them to the user-interface thread. Feature
// reports and strings go through control transfers. Without USB access, hot-plug or permission
// it logs once and simply finds no devices.
class UsbHidDeviceController : public HidDeviceController {
public:
    explicit UsbHidDeviceController(EventLoop& loop);
    ~UsbHidDeviceController() override;

    void SetOnDeviceChange(DeviceChangeHandler handler) override;
    void SetOnUnplug(UnplugHandler handler) override { onUnplug_ = std::move(handler); }
    void SetOnData(DataHandler handler) override { onData_ = std::move(handler); }
    void Enumerate(const EnumerateCallback& callback) override;
    bool CheckOut(HidDevice& device) override;
    void CheckIn(HidDevice& device) override;

private:
    class Device;
    friend class Device;

    static int HotplugCallback(libusb_context* ctx, libusb_device* device, int event, void* self);
    void Arrived(libusb_device* device); // user-interface thread
    void Left(libusb_device* device);    // user-interface thread
    bool Add(libusb_device* device);
    void Deliver(Device& device, std::vector<std::uint8_t> report);
    void PostToUi(std::function<void(UsbHidDeviceController&)> task);

    EventLoop& loop_;
    libusb_context* context_ = nullptr;
    int hotplugHandle_ = 0;
    bool hotplug_ = false;
    std::atomic<bool> stopping_{false};
    std::thread events_;

    std::vector<std::unique_ptr<Device>> devices_;
    DeviceChangeHandler onChange_;
    UnplugHandler onUnplug_;
    DataHandler onData_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace scribo::platform::usb
