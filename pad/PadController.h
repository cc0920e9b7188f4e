#pragma once

#include "pad/PadDevice.h"
#include "pad/Pacer.h"
#include "platform/HidDeviceController.h"
#include "platform/Timer.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace scribo {

class TPad_8f2_6370;

// The single owner of the tablet: recognises a supported model among the plugged HID devices,
// claims it, decodes its reports and raises one point per report, one report late (so that a
// lone stray sample can be dropped and a stroke can end with a pen-up point). A tablet is opened
// on the event loop: its handshake pauses on loop's timers and never blocks the thread, so the
// attach comes later than the device change that found it (at once for a device that answers at
// once).
class TPadController {
public:
    using PointEvent = std::function<void(TPadController& sender, int X, int Y, int State)>;
    using AttachEvent = std::function<void(TPadController& sender, bool value)>;

    static constexpr std::size_t kReportBufferSize = 12;

    // Devices that are plugged in already are opened from construction on.
    TPadController(std::unique_ptr<platform::HidDeviceController> hid, platform::EventLoop& loop);
    ~TPadController();
    TPadController(const TPadController&) = delete;
    TPadController& operator=(const TPadController&) = delete;

    // Stores the handler and calls it at once with the current state.
    void SetAttachHandler(AttachEvent handler);
    std::string GetIdString() const { return IdText; }
    // A new seed after another program has used the tablet; true when there is nothing to seed.
    bool SetSeed();
    bool Attached() const { return AttachedFlag; }

    // A device that stands in for a tablet (the on-screen writing pad) is held only while no
    // tablet is, and gives way to a tablet plugged in later (let go at once, it comes back if the
    // tablet's handshake fails). Set aside, the tablets are left alone (one held or being opened
    // now is given back) and a stand-in serves in their place; taken back, a tablet plugged in
    // replaces the stand-in.
    void SetTabletsAside(bool aside);
    bool TabletsAside() const { return aside_; }
    // A stand-in of a supported model is plugged in.
    bool HasStandIn();
    // The attached device is a stand-in.
    bool OnStandIn() const;
    // A device is being opened; whether it attaches is not known yet.
    bool Opening() const { return openingModel_ != nullptr; }
    // Called once, when no device is being opened any more (at once if none is): by then a device
    // that was plugged in has attached, or none will without a new device change.
    void WhenSettled(std::function<void()> handler);
    const std::vector<std::unique_ptr<TPadDevice>>& Models() const { return Models_; }
    // Reports refused since creation because their length or id does not fit the attached model.
    long RefusedReports() const { return refusedReports_; }

    PointEvent OnPoint;

private:
    void DeviceChange();
    void OpenNext();
    void Opened();
    void AbandonOpening();
    void Settle();
    void Unplug(platform::HidDevice& device);
    void Detach();
    bool Supported(const platform::HidDevice& device) const;
    bool TabletPlugged();
    void Data(std::uint8_t reportId, std::span<const std::uint8_t> data);
    bool Fits(const TPadDevice& model, std::uint8_t reportId, std::size_t size);
    void PointStep(TPadDevice& model);
    void ForgetPen();
    TPadDevice* ActiveModel() const;

    // Declared before the models, which pause through it, and the opening, which waits on it.
    Pacer pacer_;
    std::vector<std::unique_ptr<TPadDevice>> Models_;
    TPad_8f2_6370* seeded_ = nullptr;
    std::unique_ptr<platform::HidDeviceController> HidController;
    platform::HidDevice* CurrentDevice = nullptr;
    bool AttachedFlag = false;
    std::string IdText;
    int LastButtons = 0;
    int PrevX = 0;
    int PrevY = 0;
    int SampleCount = 0;
    std::array<std::uint8_t, kReportBufferSize> ReportBuffer{};
    AttachEvent OnAttached;
    long refusedReports_ = 0;
    bool aside_ = false;
    // Tablets that could not be claimed: the stand-in does not give way to them again and again.
    std::set<const platform::HidDevice*> unclaimable_;

    // The devices of the last device change that fit a model, in the order they are tried.
    struct Candidate {
        platform::HidDevice* device;
        TPadDevice* model;
    };
    std::deque<Candidate> candidates_;
    Paced<> opening_;
    TPadDevice* openingModel_ = nullptr;
    platform::HidDevice* openingDevice_ = nullptr;
    std::function<void()> whenSettled_;
};

// The program's one controller, created on first use from the HID component that the installed
// maker returns, pausing on loop's timers. The program installs the maker at start
// (platform/HidDeviceControllerFactory.h).
using HidControllerMaker = std::function<std::unique_ptr<platform::HidDeviceController>()>;
void SetHidControllerMaker(HidControllerMaker maker, platform::EventLoop& loop);
TPadController& PadController();

} // namespace scribo
