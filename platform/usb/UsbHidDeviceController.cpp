/*
 * Reads HID devices with two threads sharing the work. The event thread completes interrupt reads
 * and hears of plugging, but only posts tasks; devices_ and the handlers are used on the loop's
 * thread, where those tasks run. A device passes from Add through Enumerate to CheckOut, which
 * claims its interface and starts a read that OnTransfer keeps resubmitting, and each report goes
 * through PostToUi to Deliver. CheckIn and Left end this through Release, which waits for the
 * event thread, so events_ must run while a read is pending. Weak tokens drop tasks whose
 * controller or device has gone.
 */
#include "platform/usb/UsbHidDeviceController.h"

#include "platform/Log.h"
#include "platform/usb/UsbHidParsing.h"

#include <libusb.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

namespace scribo::platform::usb {

namespace {
constexpr std::string_view kLog = "usb";
constexpr unsigned kControlTimeoutMs = 1000;
constexpr std::uint8_t kHidClass = 3;
// HID class requests and descriptor types.
constexpr std::uint8_t kGetReport = 0x01, kSetReport = 0x09;
// bmRequestType: direction, class or standard request, interface as recipient.
constexpr std::uint8_t kClassIn = 0xA1, kClassOut = 0x21, kStandardIn = 0x81;
// The high byte of a control request's wValue holds the report or descriptor type, the low byte
// the report id: feature report 8 is asked for as 0x0308.
constexpr std::uint16_t kFeatureReport = 3 << 8;
constexpr std::uint16_t kReportDescriptor = 0x22 << 8;
constexpr auto kCancelWait = std::chrono::seconds(2);

std::string Ids(std::uint16_t vid, std::uint16_t pid) {
    char text[16];
    std::snprintf(text, sizeof text, "%04x:%04x", vid, pid);
    return text;
}
} // namespace

// One HID interface with its interrupt IN endpoint. It opens and claims on demand: strings need
// only an open handle, feature reports and reading need the claimed interface, and Release undoes
// as much of this as was done.
class UsbHidDeviceController::Device : public HidDevice {
public:
    Device(UsbHidDeviceController& owner, libusb_device* device, const libusb_device_descriptor& d, int interface,
           std::uint8_t inEndpoint, int inSize)
        : owner_(owner), device_(libusb_ref_device(device)), vid_(d.idVendor), pid_(d.idProduct), interface_(interface),
          inEndpoint_(inEndpoint), inSize_(inSize) {}

    ~Device() override {
        Release();
        libusb_unref_device(device_);
    }

    std::uint16_t VendorId() const override { return vid_; }
    std::uint16_t ProductId() const override { return pid_; }
    // Goes by bus and address, so a match does not depend on libusb handing over the same pointer.
    bool Is(libusb_device* d) const {
        return libusb_get_bus_number(d) == libusb_get_bus_number(device_) &&
               libusb_get_device_address(d) == libusb_get_device_address(device_);
    }

    std::optional<std::string> ReadIndexedString(int index) override {
        // Index 0 is the table of languages, not a text, and the index travels in one byte.
        // Opening is enough here, so the kernel's driver keeps the interface.
        if (index <= 0 || index > 255 || !Open()) return std::nullopt;
        unsigned char languages[4];
        if (libusb_get_string_descriptor(handle_, 0, 0, languages, sizeof languages) < 4) return std::nullopt;
        // After two header bytes comes the first language id, low byte first: 04 03 09 04 gives
        // 0x0409.
        const std::uint16_t language = languages[2] | (languages[3] << 8);
        unsigned char text[255];
        const int n =
            libusb_get_string_descriptor(handle_, static_cast<std::uint8_t>(index), language, text, sizeof text);
        if (n < 2) return std::nullopt;
        return StringDescriptorToUtf8(std::span<const std::uint8_t>(text, static_cast<std::size_t>(n)));
    }

    bool GetFeature(std::span<std::uint8_t> buffer) override {
        if (buffer.empty() || !Claim()) return false;
        // Without report ids the report travels without the leading id byte.
        const bool numbered = buffer[0] != 0;
        // Without ids the answer lands from buffer[1] on and buffer[0] stays 0. An answer shorter
        // than the buffer still counts as success, and the caller is not told its length.
        const auto data = numbered ? buffer : buffer.subspan(1);
        const int n = libusb_control_transfer(handle_, kClassIn, kGetReport, kFeatureReport | buffer[0],
                                              static_cast<std::uint16_t>(interface_), data.data(),
                                              static_cast<std::uint16_t>(data.size()), kControlTimeoutMs);
        return n > 0;
    }

    bool SetFeature(std::span<const std::uint8_t> buffer) override {
        if (buffer.empty() || !Claim()) return false;
        const bool numbered = buffer[0] != 0;
        // Copied because libusb takes a non-const pointer even for data it sends. {0, 5, 6} goes
        // out as the two bytes 5 and 6, and success means that both were transferred.
        std::vector<std::uint8_t> data(buffer.begin() + (numbered ? 0 : 1), buffer.end());
        const int n = libusb_control_transfer(handle_, kClassOut, kSetReport, kFeatureReport | buffer[0],
                                              static_cast<std::uint16_t>(interface_), data.data(),
                                              static_cast<std::uint16_t>(data.size()), kControlTimeoutMs);
        return n == static_cast<int>(data.size());
    }

    // A failure can leave the handle open and the interface claimed, so the caller has to follow
    // it with Release, as CheckOut does.
    bool StartReading() {
        if (!Claim()) return false;
        numbered_ = ReadNumbering();
        transfer_ = libusb_alloc_transfer(0);
        if (!transfer_) return false;
        buffer_.assign(static_cast<std::size_t>(inSize_), 0);
        libusb_fill_interrupt_transfer(transfer_, handle_, inEndpoint_, buffer_.data(), inSize_, &Device::OnTransfer,
                                       this, 0);
        // Held across the submission, because the read may end on the event thread before this
        // line has stored its result. OnTransfer then waits for the lock; otherwise its false
        // could be overwritten with true and StopReading would wait for an end already past.
        std::lock_guard lock(mutex_);
        reading_ = libusb_submit_transfer(transfer_) == 0;
        if (!reading_) {
            libusb_free_transfer(transfer_);
            transfer_ = nullptr;
        }
        return reading_;
    }

    // Cancels the pending read and waits until the event thread has seen it end, so that the
    // transfer never outlives the device.
    void StopReading() {
        if (!transfer_) return;
        std::unique_lock lock(mutex_);
        // Set before cancelling: a report that completes just ahead of the cancellation must not
        // make OnTransfer submit the transfer again.
        stopping_ = true;
        if (reading_) libusb_cancel_transfer(transfer_);
        if (!ended_.wait_for(lock, kCancelWait, [&] { return !reading_; })) {
            LogError(kLog, "reader of " + Ids(vid_, pid_) + " did not stop; leaving its transfer behind");
            transfer_ = nullptr;
            return;
        }
        lock.unlock();
        libusb_free_transfer(transfer_);
        transfer_ = nullptr;
        stopping_ = false;
    }

    // Gives the interface back to the kernel's driver (not possible once unplugged) and closes.
    void Release() {
        StopReading();
        if (!handle_) return;
        // The interface must be free before the kernel's driver can take it, and both calls need
        // the handle, so closing comes last. A second Release finds handle_ null and does nothing.
        if (claimed_ && !gone) libusb_release_interface(handle_, interface_);
        if (reattach_ && !gone) libusb_attach_kernel_driver(handle_, interface_);
        claimed_ = reattach_ = false;
        libusb_close(handle_);
        handle_ = nullptr;
    }

    bool IsOpen() const { return handle_ != nullptr; }
    bool Numbered() const { return numbered_; }

    bool checkedOut = false;
    // Set by Left. From then on Open refuses, and Release skips the calls that need the hardware.
    bool gone = false;
    // Queued reports hold this weakly. It expires with the device, and Left sets it to false
    // earlier, so that reports still in the queue are dropped once the unplugging is handled.
    std::shared_ptr<bool> token = std::make_shared<bool>(true);

private:
    // Runs on the event thread. A read that is submitted again returns early with reading_ still
    // true; the other paths fall through to the end, which wakes StopReading.
    static void LIBUSB_CALL OnTransfer(libusb_transfer* t) {
        auto* self = static_cast<Device*>(t->user_data);
        std::unique_lock lock(self->mutex_);
        if (t->status == LIBUSB_TRANSFER_COMPLETED && !self->stopping_) {
            // The bytes are copied here because the next submission reuses the same buffer. self
            // is touched only after the token has been checked on the loop's thread.
            self->owner_.PostToUi([d = std::weak_ptr<bool>(self->token), self,
                                   report = std::vector<std::uint8_t>(t->buffer, t->buffer + t->actual_length)](
                                      UsbHidDeviceController& owner) mutable {
                if (auto alive = d.lock(); alive && *alive) owner.Deliver(*self, std::move(report));
            });
            if (libusb_submit_transfer(t) == 0) return;
        } else if (t->status == LIBUSB_TRANSFER_TIMED_OUT && !self->stopping_ && libusb_submit_transfer(t) == 0) {
            return;
        }
        if (t->status != LIBUSB_TRANSFER_CANCELLED && t->status != LIBUSB_TRANSFER_NO_DEVICE)
            LogWarning(kLog, "reading " + Ids(self->vid_, self->pid_) + " stopped (transfer status " +
                                 std::to_string(t->status) + ")");
        self->reading_ = false;
        self->ended_.notify_all();
    }

    bool Open() {
        if (handle_) return true;
        if (gone) return false;
        const int rc = libusb_open(device_, &handle_);
        if (rc == 0) return true;
        handle_ = nullptr;
        // Told once per Device object, since Enumerate may try again and again. Plugging in anew
        // makes a new object, which may warn again.
        if (!toldOpenFailure_) {
            toldOpenFailure_ = true;
            const std::string why =
                rc == LIBUSB_ERROR_ACCESS
                    ? "no permission; install the udev rule 70-scribo-tablets.rules and plug it in again"
                    : libusb_strerror(rc);
            LogWarning(kLog, "cannot open " + Ids(vid_, pid_) + ": " + why);
        }
        return false;
    }

    bool Claim() {
        if (claimed_) return true;
        if (!Open()) return false;
        // The kernel's driver has to go first, as an interface it holds cannot be claimed. Only 1
        // means that a driver is active; an error code, as on platforms without this query, goes
        // straight on to the claim.
        if (libusb_kernel_driver_active(handle_, interface_) == 1) {
            if (libusb_detach_kernel_driver(handle_, interface_) != 0) return false;
            // Remembered before the claim is tried, so that Release brings the driver back even
            // when the claim fails.
            reattach_ = true;
        }
        const int rc = libusb_claim_interface(handle_, interface_);
        if (rc != 0) {
            LogWarning(kLog, "cannot claim " + Ids(vid_, pid_) + ": " + libusb_strerror(rc));
            return false;
        }
        claimed_ = true;
        return true;
    }

    // Both supported tablets number their reports; a descriptor that cannot be read is taken
    // to do so as well.
    bool ReadNumbering() {
        std::vector<std::uint8_t> descriptor(4096);
        const int n = libusb_control_transfer(handle_, kStandardIn, LIBUSB_REQUEST_GET_DESCRIPTOR, kReportDescriptor,
                                              static_cast<std::uint16_t>(interface_), descriptor.data(),
                                              static_cast<std::uint16_t>(descriptor.size()), kControlTimeoutMs);
        if (n <= 0) return true;
        return UsesReportIds(std::span<const std::uint8_t>(descriptor.data(), static_cast<std::size_t>(n)));
    }

    UsbHidDeviceController& owner_;
    libusb_device* device_;
    std::uint16_t vid_, pid_;
    int interface_;
    std::uint8_t inEndpoint_;
    int inSize_;
    libusb_device_handle* handle_ = nullptr;
    bool claimed_ = false, reattach_ = false, numbered_ = true, toldOpenFailure_ = false;
    libusb_transfer* transfer_ = nullptr;
    // Lent to transfer_, so it must not be resized while a read is pending.
    std::vector<std::uint8_t> buffer_;
    // Guards reading_ and stopping_, which the event thread shares with the thread that starts and
    // stops reading.
    std::mutex mutex_;
    std::condition_variable ended_;
    bool reading_ = false, stopping_ = false;
};

UsbHidDeviceController::UsbHidDeviceController(EventLoop& loop) : loop_(loop) {
    if (const int rc = libusb_init(&context_); rc != 0) {
        context_ = nullptr;
        LogWarning(kLog, std::string("no USB access (") + libusb_strerror(rc) + "); tablets cannot be used");
        return;
    }
    hotplug_ = libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG) != 0;
    // Registered before the list is read, so that a device plugged in between is not missed. One
    // that turns up both ways is refused by Add the second time.
    if (hotplug_) {
        libusb_hotplug_callback_handle handle = 0;
        hotplug_ =
            libusb_hotplug_register_callback(
                context_,
                static_cast<libusb_hotplug_event>(LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED |
                                                  LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT),
                LIBUSB_HOTPLUG_NO_FLAGS, LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY,
                [](libusb_context* c, libusb_device* d, libusb_hotplug_event e, void* self) {
                    return HotplugCallback(c, d, e, self);
                },
                this, &handle) == LIBUSB_SUCCESS;
        hotplugHandle_ = handle;
    }
    if (!hotplug_) LogInfo(kLog, "USB hot-plug is not available; tablets are looked for only at start");

    // What is plugged in now; hot-plug brings the rest.
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(context_, &list);
    // No handler is set yet; SetOnDeviceChange makes up for that by calling its handler at once.
    for (ssize_t i = 0; i < count; ++i) Add(list[i]);
    if (list) libusb_free_device_list(list, 1);

    // Waits for what libusb has to handle (a report, a plug, a cancelled read) as long as libusb
    // lets it, a minute: an idle tablet, or none, costs no wake-ups. The destructor interrupts the
    // wait.
    events_ = std::thread([this] {
        while (!stopping_) libusb_handle_events_completed(context_, nullptr);
    });
}

UsbHidDeviceController::~UsbHidDeviceController() {
    *alive_ = false;
    // Devices first: their pending reads end through the event thread.
    devices_.clear();
    if (!context_) return;
    if (hotplug_) libusb_hotplug_deregister_callback(context_, hotplugHandle_);
    // Set before the interrupt, or the event loop could wake, see false and wait again. The thread
    // must have ended before libusb_exit frees the context it uses.
    stopping_ = true;
    libusb_interrupt_event_handler(context_);
    events_.join();
    libusb_exit(context_);
}

int UsbHidDeviceController::HotplugCallback(libusb_context*, libusb_device* device, int event, void* self) {
    auto& owner = *static_cast<UsbHidDeviceController*>(self);
    // Only bookkeeping is allowed here; opening waits for the user-interface thread.
    libusb_ref_device(device);
    // The reference taken above keeps the device valid until the posted task has used it.
    const bool arrived = event == LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED;
    owner.PostToUi([device, arrived](UsbHidDeviceController& o) {
        arrived ? o.Arrived(device) : o.Left(device);
        libusb_unref_device(device);
    });
    // Zero keeps the callback registered; libusb removes it on 1.
    return 0;
}

void UsbHidDeviceController::PostToUi(std::function<void(UsbHidDeviceController&)> task) {
    // The weak token lets a task outlive the controller in the loop's queue: once the destructor
    // has set it to false or freed it, the task does nothing and this is not touched.
    loop_.Post([this, alive = std::weak_ptr<bool>(alive_), task = std::move(task)] {
        if (auto token = alive.lock(); token && *token) task(*this);
    });
}

// Takes the first HID interface whose first alternate setting has an interrupt IN endpoint, and
// makes at most one Device from it. False also means that the device is already known, so Arrived
// then raises no change.
bool UsbHidDeviceController::Add(libusb_device* device) {
    for (const auto& d : devices_)
        if (d->Is(device)) return false;
    libusb_device_descriptor descriptor{};
    if (libusb_get_device_descriptor(device, &descriptor) != 0) return false;
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(device, &config) != 0) return false;
    bool added = false;
    for (int i = 0; i < config->bNumInterfaces && !added; ++i) {
        const libusb_interface& alternates = config->interface[i];
        if (alternates.num_altsetting < 1) continue;
        const libusb_interface_descriptor& intf = alternates.altsetting[0];
        if (intf.bInterfaceClass != kHidClass) continue;
        for (int e = 0; e < intf.bNumEndpoints; ++e) {
            const libusb_endpoint_descriptor& ep = intf.endpoint[e];
            // The top bit of the address gives the direction and the low two attribute bits the
            // kind: address 0x81 with attributes 0x03 matches, 0x01 is an OUT endpoint.
            const bool interruptIn = (ep.bEndpointAddress & LIBUSB_ENDPOINT_IN) &&
                                     (ep.bmAttributes & 0x03) == LIBUSB_TRANSFER_TYPE_INTERRUPT;
            if (!interruptIn) continue;
            devices_.push_back(std::make_unique<Device>(*this, device, descriptor, intf.bInterfaceNumber,
                                                        ep.bEndpointAddress, ep.wMaxPacketSize));
            added = true;
            break;
        }
    }
    libusb_free_config_descriptor(config);
    return added;
}

void UsbHidDeviceController::Arrived(libusb_device* device) {
    if (Add(device) && onChange_) onChange_();
}

void UsbHidDeviceController::Left(libusb_device* device) {
    const auto it = std::find_if(devices_.begin(), devices_.end(), [&](const auto& d) { return d->Is(device); });
    if (it == devices_.end()) return;
    // Taken out of the list before any handler runs, so a handler that enumerates no longer meets
    // it, while the object itself lives on through onUnplug_.
    std::unique_ptr<Device> gone = std::move(*it);
    devices_.erase(it);
    gone->gone = true;
    *gone->token = false;
    if (gone->checkedOut && onUnplug_) onUnplug_(*gone);
    gone.reset();
    if (onChange_) onChange_();
}

void UsbHidDeviceController::SetOnDeviceChange(DeviceChangeHandler handler) {
    onChange_ = std::move(handler);
    if (onChange_) onChange_();
}

void UsbHidDeviceController::Enumerate(const EnumerateCallback& callback) {
    // Raw pointers in a list of their own, so the loops do not walk devices_ itself while the
    // callback runs. The second loop covers them all, even when the callback stopped early.
    std::vector<Device*> snapshot;
    for (const auto& d : devices_) snapshot.push_back(d.get());
    for (Device* d : snapshot)
        if (!callback(*d)) break;
    // Devices that were only asked something go back to the kernel's driver.
    for (Device* d : snapshot)
        if (!d->checkedOut && d->IsOpen()) d->Release();
}

bool UsbHidDeviceController::CheckOut(HidDevice& device) {
    // The cast is unchecked: the device must be one that this controller's Enumerate offered.
    auto& d = static_cast<Device&>(device);
    if (d.checkedOut) return false;
    if (!d.StartReading()) {
        d.Release();
        return false;
    }
    // Setting this after the read has started loses no report, as Deliver runs from the loop and
    // not on the event thread.
    d.checkedOut = true;
    return true;
}

void UsbHidDeviceController::CheckIn(HidDevice& device) {
    auto& d = static_cast<Device&>(device);
    if (!d.checkedOut) return;
    // Cleared first, so that Deliver drops reports still waiting in the queue.
    d.checkedOut = false;
    d.Release();
}

void UsbHidDeviceController::Deliver(Device& device, std::vector<std::uint8_t> report) {
    if (!device.checkedOut || !onData_ || report.empty()) return;
    // With ids, {8, 1, 2} is handed on as report 8 with data {1, 2}; without, as report 0 with all
    // three bytes.
    if (device.Numbered())
        onData_(device, report[0], std::span<const std::uint8_t>(report).subspan(1));
    else
        onData_(device, 0, report);
}

} // namespace scribo::platform::usb
