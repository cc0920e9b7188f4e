#pragma once

#include "platform/HidDeviceController.h"
#include "platform/Timer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace scribo::testing {

// A scripted tablet: answers the ready string from a given read on, keeps eight bytes of memory
// for the memory-read request, remembers the last seed, and fails the feature calls whose
// (1-based) numbers it is told to. Every call is written to a shared trace. It answers at once, as
// the writing pad does, unless a test of the pauses says otherwise.
class FakeHidDevice : public platform::HidDevice {
public:
    FakeHidDevice(std::uint16_t vid, std::uint16_t pid, std::vector<std::string>* trace = nullptr)
        : vid_(vid), pid_(pid), trace_(trace) {}

    std::uint16_t VendorId() const override { return vid_; }
    std::uint16_t ProductId() const override { return pid_; }
    bool AnswersAtOnce() const override { return answersAtOnce; }
    std::optional<std::string> ReadIndexedString(int index) override;
    bool GetFeature(std::span<std::uint8_t> buffer) override;
    bool SetFeature(std::span<const std::uint8_t> buffer) override;

    // Memory of the 08F2:6370 model: Left, Top, Right, Bottom, little-endian.
    void SetArea(int left, int top, int right, int bottom);
    // From now on the trace says "wait N" before a call when clock has moved N ms since the last.
    void TraceWaitsOf(const platform::EventLoop& clock) {
        clock_ = &clock;
        lastCallMs_ = clock.NowMs();
    }

    bool answersAtOnce = true;
    bool refusesCheckOut = false;

    int readyFromRead = 1; // 0: never ready
    std::string product = "Pad";
    std::array<std::uint8_t, 8> memory{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    std::set<int> failingSets, failingGets;
    std::set<int> staleGets; // answers whose first data byte is garbled
    int lastSeed = -1;
    int readyReads = 0, sets = 0, gets = 0;

private:
    void Trace(std::string entry) {
        if (!trace_) return;
        if (clock_ && clock_->NowMs() != lastCallMs_) {
            trace_->push_back("wait " + std::to_string(clock_->NowMs() - lastCallMs_));
            lastCallMs_ = clock_->NowMs();
        }
        trace_->push_back(std::move(entry));
    }
    std::uint16_t vid_, pid_;
    std::vector<std::string>* trace_;
    int pendingAddress_ = 0, pendingCount_ = 0;
    const platform::EventLoop* clock_ = nullptr;
    std::int64_t lastCallMs_ = 0;
};

class FakeHidController : public platform::HidDeviceController {
public:
    void SetOnDeviceChange(DeviceChangeHandler handler) override;
    void SetOnUnplug(UnplugHandler handler) override { onUnplug_ = std::move(handler); }
    void SetOnData(DataHandler handler) override { onData_ = std::move(handler); }
    void Enumerate(const EnumerateCallback& callback) override;
    bool CheckOut(platform::HidDevice& device) override;
    void CheckIn(platform::HidDevice& device) override { checkedOut_.erase(&device); }

    FakeHidDevice& Plug(std::unique_ptr<FakeHidDevice> device);
    void Unplug(FakeHidDevice& device);
    // Delivers an input report of a checked-out device: report id 1 and the data bytes.
    void Report(FakeHidDevice& device, std::vector<std::uint8_t> data, std::uint8_t reportId = 1);
    bool IsCheckedOut(const FakeHidDevice& device) const { return checkedOut_.count(&device) != 0; }

    bool refuseCheckOut = false;

private:
    std::vector<std::unique_ptr<FakeHidDevice>> devices_;
    std::set<const platform::HidDevice*> checkedOut_;
    DeviceChangeHandler onChange_;
    UnplugHandler onUnplug_;
    DataHandler onData_;
};

} // namespace scribo::testing
