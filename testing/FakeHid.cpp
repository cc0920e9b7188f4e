/*
 * Plays the part of a tablet and of the controller that hands it out, so that pad code can run
 * without hardware. A memory read takes two calls: SetFeature stores the address and count, and
 * the next GetFeature answers from them. The controller delivers reports and unplug notices only
 * for devices that are checked out, while device changes are announced regardless.
 */
#include "testing/FakeHid.h"

#include "pad/Firmware6370.h"
#include "pad/PadModels.h"

#include <algorithm>
#include <cstdio>

namespace scribo::testing {

namespace {
std::string Hex(std::span<const std::uint8_t> bytes, std::size_t n) {
    std::string s;
    // Room for a space, two digits and the closing zero.
    char b[4];
    for (std::size_t i = 0; i < n && i < bytes.size(); ++i) {
        std::snprintf(b, sizeof b, i ? " %02x" : "%02x", bytes[i]);
        s += b;
    }
    return s;
}
} // namespace

std::optional<std::string> FakeHidDevice::ReadIndexedString(int index) {
    if (index == 2) return product;
    if (index != kReadyStringIndex) return std::nullopt;
    ++readyReads;
    Trace("ready?");
    // With readyFromRead at 3, the first two reads give "LED OFF" and the third the ready text; 0
    // never becomes ready.
    if (readyFromRead > 0 && readyReads >= readyFromRead) return std::string(kReadyText);
    return "LED OFF";
}

bool FakeHidDevice::SetFeature(std::span<const std::uint8_t> buffer) {
    // Counted and traced before the failure check, so failed calls use up a number too. A failed
    // call leaves the seed and the pending read as they were.
    ++sets;
    Trace("set " + Hex(buffer, 3));
    if (failingSets.count(sets)) return false;
    if (buffer.size() >= 3 && buffer[1] == firmware6370::kSeedRequest) lastSeed = buffer[2];
    if (buffer.size() >= 3 && firmware6370::IsMemoryReadRequest(buffer[1])) {
        // The low four bits of the request are the byte count. A count of 4 at address 2 makes
        // GetFeature put memory[2] to memory[5] into buffer[1] to buffer[4], after the report id.
        pendingCount_ = buffer[1] & 0x0F;
        pendingAddress_ = buffer[2];
    }
    return true;
}

bool FakeHidDevice::GetFeature(std::span<std::uint8_t> buffer) {
    ++gets;
    Trace("get");
    if (failingGets.count(gets) || buffer.size() < firmware6370::kFeatureReportSize ||
        buffer[0] != firmware6370::kFeatureReportId)
        return false;
    for (int i = 0; i < pendingCount_; ++i) {
        const int a = pendingAddress_ + i;
        buffer[1 + i] = a < 8 ? memory[a] : 0;
    }
    if (staleGets.count(gets)) buffer[1] ^= 0x55;
    return true;
}

void FakeHidDevice::SetArea(int left, int top, int right, int bottom) {
    int i = 0;
    for (int v : {left, top, right, bottom}) {
        // Low byte first: 300 is 0x012C and is stored as 2C 01.
        memory[i++] = static_cast<std::uint8_t>(v & 0xFF);
        memory[i++] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    }
}

void FakeHidController::SetOnDeviceChange(DeviceChangeHandler handler) {
    onChange_ = std::move(handler);
    // Setting a handler also calls it at once, so devices plugged in earlier are noticed.
    if (onChange_) onChange_();
}

void FakeHidController::Enumerate(const EnumerateCallback& callback) {
    for (std::size_t i = 0; i < devices_.size(); ++i)
        if (!callback(*devices_[i])) return;
}

bool FakeHidController::CheckOut(platform::HidDevice& device) {
    // Every device here is a FakeHidDevice.
    if (refuseCheckOut || static_cast<FakeHidDevice&>(device).refusesCheckOut || checkedOut_.count(&device))
        return false;
    checkedOut_.insert(&device);
    return true;
}

FakeHidDevice& FakeHidController::Plug(std::unique_ptr<FakeHidDevice> device) {
    devices_.push_back(std::move(device));
    FakeHidDevice& d = *devices_.back();
    if (onChange_) onChange_();
    return d;
}

void FakeHidController::Unplug(FakeHidDevice& device) {
    // The unplug handler runs while the device still exists and is checked out. Erasing it from
    // devices_ destroys it, so the reference is dead when the change handler runs.
    if (checkedOut_.count(&device) && onUnplug_) onUnplug_(device);
    checkedOut_.erase(&device);
    std::erase_if(devices_, [&](const auto& d) { return d.get() == &device; });
    if (onChange_) onChange_();
}

void FakeHidController::Report(FakeHidDevice& device, std::vector<std::uint8_t> data, std::uint8_t reportId) {
    if (checkedOut_.count(&device) && onData_) onData_(device, reportId, data);
}

} // namespace scribo::testing
