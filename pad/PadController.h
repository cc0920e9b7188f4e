#pragma once

#include "pad/PadDevice.h"
#include "platform/HidDeviceController.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace scribo {

class TPad_8f2_6370;

// The single owner of the tablet: recognises a supported model among the plugged HID devices,
// claims it, decodes its reports and raises one point per report, one report late (so that a
// lone stray sample can be dropped and a stroke can end with a pen-up point).
class TPadController {
public:
    using PointEvent = std::function<void(TPadController& sender, int X, int Y, int State)>;
    using AttachEvent = std::function<void(TPadController& sender, bool value)>;

    static constexpr std::size_t kReportBufferSize = 12;

    // Devices that are plugged in already are claimed during construction.
    explicit TPadController(std::unique_ptr<platform::HidDeviceController> hid, SleepFn sleep = RealSleep());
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
    // tablet is, and gives way to a tablet plugged in later. Set aside, the tablets are left alone
    // (one held now is given back) and a stand-in serves in their place; taken back, a tablet
    // plugged in replaces the stand-in at once.
    void SetTabletsAside(bool aside);
    bool TabletsAside() const { return aside_; }
    // A stand-in of a supported model is plugged in.
    bool HasStandIn();
    // The attached device is a stand-in.
    bool OnStandIn() const;
    const std::vector<std::unique_ptr<TPadDevice>>& Models() const { return Models_; }
    // Reports refused since creation because their length or id does not fit the attached model.
    long RefusedReports() const { return refusedReports_; }

    PointEvent OnPoint;

private:
    void DeviceChange();
    void EnumerateDevice(platform::HidDevice& device);
    void Unplug(platform::HidDevice& device);
    void Detach();
    bool Supported(const platform::HidDevice& device) const;
    bool TabletPlugged();
    void Data(std::uint8_t reportId, std::span<const std::uint8_t> data);
    bool Fits(const TPadDevice& model, std::uint8_t reportId, std::size_t size);
    void PointStep(TPadDevice& model);
    void ForgetPen();
    TPadDevice* ActiveModel() const;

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
};

// The program's one controller, created on first use from the HID component that the installed
// maker returns. The program installs the maker at start (platform/HidDeviceControllerFactory.h).
using HidControllerMaker = std::function<std::unique_ptr<platform::HidDeviceController>()>;
void SetHidControllerMaker(HidControllerMaker maker);
TPadController& PadController();

} // namespace scribo
