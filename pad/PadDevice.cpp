#include "pad/PadDevice.h"

#include "platform/Gbk.h"

namespace scribo {

namespace {
constexpr int kReadyPolls = 12;
constexpr int kReadyPollIntervalMs = 50;
} // namespace

TPadDevice::TPadDevice(const PadModel& model, Pacer& pacer)
    : VendorId(model.VendorId), ProductId(model.ProductId), model_(model), pacer_(pacer) {}

std::string TPadDevice::ReadString(int index) {
    if (!Device || index == 0) return {};
    // A failed read is an empty string like a missing one: the callers already treat "not ready"
    // and "no id" as expected outcomes.
    auto text = Device->ReadIndexedString(index);
    return text ? platform::Utf8ToGbk(*text) : std::string();
}

bool TPadDevice::GetFeature(std::span<std::uint8_t> buffer) { return Device && Device->GetFeature(buffer); }

bool TPadDevice::SetFeature(std::span<const std::uint8_t> buffer) { return Device && Device->SetFeature(buffer); }

Paced<bool> TPadDevice::WaitUntilReady() {
    for (int poll = 1;; ++poll) {
        if (ReadString(kReadyStringIndex) == kReadyText) co_return true;
        if (poll == kReadyPolls) co_return false;
        co_await Pause(kReadyPollIntervalMs);
    }
}

} // namespace scribo
