#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace scribo::platform {

// One plugged HID device as the logic sees it. The object belongs to its HidDeviceController and
// stays valid until the unplug notification for it has returned (or the controller is destroyed).
// Every call blocks the calling (user-interface) thread until the device has answered or a short
// timeout has passed; failures are values, never exceptions.
class HidDevice {
public:
    virtual ~HidDevice() = default;

    virtual std::uint16_t VendorId() const = 0;
    virtual std::uint16_t ProductId() const = 0;
    // True for a device that lives in this program and answers every request as it is made: the
    // pauses a tablet needs between a request and its answer are left out for it.
    virtual bool AnswersAtOnce() const { return false; }

    // The device's string with this index, in UTF-8; nothing when index is 0 or the read fails.
    virtual std::optional<std::string> ReadIndexedString(int index) = 0;

    // Feature reports. buffer[0] is the report id, the rest the report's bytes. GetFeature fills
    // the buffer with the answer to the report id found in buffer[0].
    virtual bool GetFeature(std::span<std::uint8_t> buffer) = 0;
    virtual bool SetFeature(std::span<const std::uint8_t> buffer) = 0;
};

// The platform's HID component: finds HID devices, hands one out for exclusive use and delivers
// its input reports. Every notification runs on the user-interface thread (implementations that
// read on a thread of their own hand reports over with EventLoop::Post).
class HidDeviceController {
public:
    using DeviceChangeHandler = std::function<void()>;
    // Answers whether the enumeration should go on.
    using EnumerateCallback = std::function<bool(HidDevice& device)>;
    using UnplugHandler = std::function<void(HidDevice& device)>;
    // The report id and the report's bytes after the id; only for checked-out devices.
    using DataHandler =
        std::function<void(HidDevice& device, std::uint8_t reportId, std::span<const std::uint8_t> data)>;

    virtual ~HidDeviceController() = default;

    // A device came or went. Installing the handler raises it once at once, so a device that is
    // already plugged in is found the same way as one plugged in later.
    virtual void SetOnDeviceChange(DeviceChangeHandler handler) = 0;
    // A checked-out device was unplugged; the device object dies after the handler returns.
    virtual void SetOnUnplug(UnplugHandler handler) = 0;
    virtual void SetOnData(DataHandler handler) = 0;

    // Calls back for every plugged HID device until the callback answers false. The callback may
    // check devices out and in.
    virtual void Enumerate(const EnumerateCallback& callback) = 0;

    // Claims the device for exclusive use and starts delivering its input reports. False when the
    // device is already checked out or cannot be claimed.
    virtual bool CheckOut(HidDevice& device) = 0;
    // Gives a checked-out device back; reports stop.
    virtual void CheckIn(HidDevice& device) = 0;

    // A device the program made itself to stand in for a missing one (the on-screen writing pad):
    // it serves only while no other device will, and gives way to one that comes. Only devices
    // met in an enumeration are asked about.
    virtual bool IsStandIn(const HidDevice&) const { return false; }
};

} // namespace scribo::platform
