#include "pad/PadController.h"

#include "pad/Pad_4b4_fef3.h"
#include "pad/Pad_8f2_6370.h"
#include "pad/PenState.h"
#include "platform/EventGuard.h"
#include "platform/Log.h"

#include <algorithm>
#include <stdexcept>

namespace scribo {

TPadController::TPadController(std::unique_ptr<platform::HidDeviceController> hid, platform::EventLoop& loop)
    : pacer_(loop), HidController(std::move(hid)) {
    auto first = std::make_unique<TPad_8f2_6370>(pacer_);
    seeded_ = first.get();
    Models_.push_back(std::move(first));
    Models_.push_back(std::make_unique<TPad_4b4_fef3>(pacer_));

    HidController->SetOnUnplug([this](platform::HidDevice& d) { Unplug(d); });
    HidController->SetOnData(
        [this](platform::HidDevice&, std::uint8_t id, std::span<const std::uint8_t> data) { Data(id, data); });
    // Last, because installing it enumerates at once.
    HidController->SetOnDeviceChange([this] { DeviceChange(); });
    if (!AttachedFlag && !Opening()) platform::LogInfo("pad", "no supported tablet plugged in; waiting for one");
}

TPadController::~TPadController() {
    AbandonOpening();
    CurrentDevice = nullptr;
    HidController.reset();
}

void TPadController::WhenSettled(std::function<void()> handler) {
    whenSettled_ = std::move(handler);
    if (!Opening()) Settle();
}

void TPadController::Settle() {
    if (auto handler = std::exchange(whenSettled_, nullptr)) handler();
}

void TPadController::SetAttachHandler(AttachEvent handler) {
    OnAttached = std::move(handler);
    if (OnAttached) OnAttached(*this, AttachedFlag);
}

bool TPadController::SetSeed() {
    if (AttachedFlag && seeded_->Active) return seeded_->SendSeed();
    return true;
}

void TPadController::DeviceChange() {
    if (AttachedFlag) {
        // The stand-in gives way to a tablet that came, unless the tablets are set aside.
        if (aside_ || !OnStandIn() || !TabletPlugged()) return;
        platform::LogInfo("pad", "a tablet came: the stand-in gives way");
        Detach();
    }
    CurrentDevice = nullptr;
    // Only pointers are compared here: the device being opened may have gone with this change,
    // and a device object dies before the change is told.
    candidates_.clear();
    bool openingStays = false;
    HidController->Enumerate([this, &openingStays](platform::HidDevice& d) {
        // Set aside, the tablets are not tried, and one being opened is let go.
        if (aside_ && !HidController->IsStandIn(d)) return true;
        if (&d == openingDevice_) {
            openingStays = true;
            return true;
        }
        for (auto& model : Models_)
            if (model->VendorId == d.VendorId() && model->ProductId == d.ProductId())
                candidates_.push_back({&d, model.get()});
        return true;
    });
    // A device that is still being opened finishes its handshake first; the others wait for it.
    if (openingStays) return;
    AbandonOpening();
    OpenNext();
}

bool TPadController::Supported(const platform::HidDevice& device) const {
    return std::any_of(Models_.begin(), Models_.end(), [&](const auto& model) {
        return model->VendorId == device.VendorId() && model->ProductId == device.ProductId();
    });
}

bool TPadController::TabletPlugged() {
    bool found = false;
    std::set<const platform::HidDevice*> plugged;
    HidController->Enumerate([&](platform::HidDevice& d) {
        plugged.insert(&d);
        found |= !HidController->IsStandIn(d) && !unclaimable_.contains(&d) && Supported(d);
        return true;
    });
    // Those gone are forgotten, so that nothing plugged in later is taken for them.
    std::erase_if(unclaimable_, [&](const platform::HidDevice* d) { return !plugged.contains(d); });
    return found;
}

bool TPadController::HasStandIn() {
    bool found = false;
    HidController->Enumerate([&](platform::HidDevice& d) {
        found = HidController->IsStandIn(d) && Supported(d);
        return !found;
    });
    return found;
}

bool TPadController::OnStandIn() const { return CurrentDevice && HidController->IsStandIn(*CurrentDevice); }

void TPadController::SetTabletsAside(bool aside) {
    if (aside_ == aside) return;
    aside_ = aside;
    platform::LogInfo("pad", aside ? "tablets set aside" : "tablets taken back");
    if (aside && AttachedFlag && !OnStandIn()) Detach();
    // Taken back on the user's word: every tablet plugged in is tried again.
    if (!aside) unclaimable_.clear();
    DeviceChange();
}

// Lets the attached device go, as an unplug would, but gives it back to the system.
void TPadController::Detach() {
    platform::HidDevice* device = CurrentDevice;
    for (auto& model : Models_) {
        model->Active = false;
        model->Device = nullptr;
    }
    IdText.clear();
    AttachedFlag = false;
    CurrentDevice = nullptr;
    ForgetPen();
    if (device) HidController->CheckIn(*device);
    platform::LogInfo("pad", "tablet detached");
    if (OnAttached) OnAttached(*this, false);
}

void TPadController::OpenNext() {
    if (AttachedFlag || Opening()) return;
    if (candidates_.empty()) {
        Settle();
        return;
    }
    const Candidate next = candidates_.front();
    candidates_.pop_front();
    openingDevice_ = next.device;
    openingModel_ = next.model;
    next.model->Device = next.device;
    pacer_.SkipPauses(next.device->AnswersAtOnce());
    opening_ = next.model->Open();
    // What the attach handler throws is reported like an error of any other event.
    opening_.Start([this] { platform::RunGuarded("pad", [this] { Opened(); }); });
}

void TPadController::Opened() {
    TPadDevice& model = *std::exchange(openingModel_, nullptr);
    platform::HidDevice& device = *std::exchange(openingDevice_, nullptr);
    // The finished handshake is not destroyed here: this runs at its end, inside it.
    IdText = model.GetId();
    if (IdText.empty()) IdText = model.GetId();
    // The very device that was opened and seeded is claimed, not just any with its ids.
    if (!IdText.empty() && HidController->CheckOut(device)) {
        CurrentDevice = &device;
        model.Active = true;
        ForgetPen();
        AttachedFlag = true;
        candidates_.clear();
        platform::LogInfo("pad", "tablet " + std::string(model.Model().Name) + " attached, id '" + IdText + "'");
        // Whoever waits for the opening to settle hears of it even when the handler fails.
        if (OnAttached) platform::RunGuarded("pad", [this] { OnAttached(*this, true); });
        Settle();
        return;
    }
    // A device we do not hold may go away unnoticed: keep no pointer to it.
    model.Device = nullptr;
    IdText.clear();
    if (!HidController->IsStandIn(device)) unclaimable_.insert(&device);
    OpenNext();
}

void TPadController::AbandonOpening() {
    if (!Opening()) return;
    pacer_.Cancel();
    opening_ = {};
    std::exchange(openingModel_, nullptr)->Device = nullptr;
    openingDevice_ = nullptr;
}

void TPadController::Unplug(platform::HidDevice& device) {
    if (&device != CurrentDevice) return;
    for (auto& model : Models_) {
        model->Active = false;
        model->Device = nullptr;
    }
    IdText.clear();
    AttachedFlag = false;
    ForgetPen();
    platform::LogInfo("pad", "tablet detached");
    if (OnAttached) OnAttached(*this, false);
    CurrentDevice = nullptr;
}

void TPadController::Data(std::uint8_t reportId, std::span<const std::uint8_t> data) {
    if (data.empty() || !OnPoint) return;
    TPadDevice* model = ActiveModel();
    if (!model || !Fits(*model, reportId, data.size())) return;
    std::copy(data.begin(), data.end(), ReportBuffer.begin());
    PointStep(*model);
}

// Decoding a report of another shape would read what is left of an earlier report in the
// buffer (and unscramble it a second time): phantom keys and jumping ink.
bool TPadController::Fits(const TPadDevice& model, std::uint8_t reportId, std::size_t size) {
    const PadModel& m = model.Model();
    const bool idFits = reportId == m.InputReportId || reportId == 0;
    if (idFits && size == m.ReportDataSize && size <= ReportBuffer.size()) return true;
    ++refusedReports_;
    // Every refusal counts, but a tablet gone wild must not flood the log: only the 1st, 2nd,
    // 4th, 8th ... are written.
    if ((refusedReports_ & (refusedReports_ - 1)) == 0)
        platform::LogWarning("pad", "refused report id " + std::to_string(reportId) + " of " + std::to_string(size) +
                                        " bytes (the tablet sends id " + std::to_string(m.InputReportId) + ", " +
                                        std::to_string(m.ReportDataSize) + " bytes); " +
                                        std::to_string(refusedReports_) + " refused so far");
    return false;
}

TPadDevice* TPadController::ActiveModel() const {
    for (const auto& model : Models_)
        if (model->Active) return model.get();
    return nullptr;
}

// A new tablet, or the same one plugged in again, starts with the pen away and no key held: what
// the last one left behind would come out as a point and key changes it never made.
void TPadController::ForgetPen() {
    LastButtons = 0;
    PrevX = PrevY = 0;
    SampleCount = 0;
    ReportBuffer.fill(0);
}

void TPadController::PointStep(TPadDevice& model) {
    int x = 0, y = 0, buttons = 0;
    model.DecodeReport(x, y, ReportBuffer, buttons);

    // A touching sample between two pen-away reports is noise, not a dot: forget it before it
    // is delivered.
    if (x != 0 || y != 0) {
        ++SampleCount;
    } else {
        if (SampleCount == 1) PrevX = PrevY = 0;
        SampleCount = 0;
    }
    const int state = PenStateCode(buttons, LastButtons);
    LastButtons = buttons;

    OnPoint(*this, PrevX, PrevY, state);
    if (x == 0 && y == 0 && PrevX != 0 && PrevY != 0) OnPoint(*this, 0, 0, state);
    PrevX = x;
    PrevY = y;
}

namespace {
HidControllerMaker& Maker() {
    static HidControllerMaker maker;
    return maker;
}
platform::EventLoop*& MakerLoop() {
    static platform::EventLoop* loop = nullptr;
    return loop;
}
} // namespace

void SetHidControllerMaker(HidControllerMaker maker, platform::EventLoop& loop) {
    Maker() = std::move(maker);
    MakerLoop() = &loop;
}

TPadController& PadController() {
    static TPadController* controller = [] {
        if (!Maker()) throw std::logic_error("PadController used before SetHidControllerMaker");
        return new TPadController(Maker()(), *MakerLoop());
    }();
    return *controller;
}

} // namespace scribo
