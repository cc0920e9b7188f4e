#include "padwright/PositioningWizard.h"

#include "pad/Firmware6370.h"
#include "pad/PadModels.h"
#include "platform/Exception.h"
#include "platform/Log.h"
#include "platform/UserFolders.h"

#include <array>

namespace scribo {

namespace {

constexpr std::string_view kLogCategory = "padwright";
constexpr int kNetworkItem = 1;
constexpr std::int32_t kMaxRawBound = 65535;

constexpr const char* kPlugIn = "请插入手写板";
constexpr const char* kPressLowerLeft = "请用笔点 书写区左下角红点 并保持点击动作";
constexpr const char* kPressUpperRight = "请用笔点 书写区右上角红点 并保持点击动作";
constexpr const char* kLiftPen = "请抬笔";

bool Touching(RawPoint p) { return p.X != 0 || p.Y != 0; }

bool Matches(const platform::HidDevice& d, const PadModel& m) {
    return d.VendorId() == m.VendorId && d.ProductId() == m.ProductId;
}

// A record the input program will accept: ordered bounds within the tablet's 16-bit range.
bool UsableArea(const TBox& a) {
    return a.Left < a.Right && a.Top < a.Bottom && a.Left >= 0 && a.Top >= 0 && a.Right <= kMaxRawBound &&
           a.Bottom <= kMaxRawBound;
}

} // namespace

PositioningWizard::PositioningWizard(platform::HidDeviceController& hid, platform::EventLoop& loop,
                                     std::string programFolder, std::string configFolder)
    : hid_(hid), readyTimer_(loop.CreateTimer()), configFolder_(std::move(configFolder)),
      buttons_(std::move(programFolder)) {
    readyTimer_->SetHandler([this] { Guard([this] { PollReady(); }); });
    ShowPanels(false);
}

PositioningWizard::~PositioningWizard() {
    FormClose();
    hid_.SetOnDeviceChange(nullptr);
    hid_.SetOnUnplug(nullptr);
    hid_.SetOnData(nullptr);
}

template <class Action> void PositioningWizard::Guard(Action&& action) {
    try {
        action();
    } catch (const std::exception& e) {
        platform::LogWarning(kLogCategory, e.what());
        if (events.Error) events.Error(e.what());
    }
    if (events.Changed) events.Changed();
}

void PositioningWizard::ConnectTablet() {
    hid_.SetOnUnplug([this](platform::HidDevice& d) { Guard([&] { DeviceUnplug(d); }); });
    hid_.SetOnData([this](platform::HidDevice& d, std::uint8_t, std::span<const std::uint8_t> data) {
        Guard([&] { DeviceData(d, data); });
    });
    hid_.SetOnDeviceChange([this] { Guard([this] { DeviceChange(); }); });
}

// --- The tablet ---

void PositioningWizard::DeviceChange() {
    if (tablet_) return;
    std::array<platform::HidDevice*, kPadModels.size()> found{};
    hid_.Enumerate([&](platform::HidDevice& d) {
        for (std::size_t m = 0; m < kPadModels.size(); ++m)
            if (!found[m] && Matches(d, kPadModels[m])) found[m] = &d;
        return true;
    });
    for (std::size_t m = 0; m < found.size(); ++m) {
        if (!found[m] || !hid_.CheckOut(*found[m])) continue;
        tablet_ = found[m];
        // Only the scrambling model needs a seed; the other one reports plainly.
        secondModel_ = !kPadModels[m].Scrambled;
        TabletReady();
        return;
    }
}

void PositioningWizard::TabletReady() {
    testing_ = false;
    readyReads_ = 0;
    waitingForReady_ = true;
    PollReady();
}

// The tablet needs a moment after it is plugged in; the asks are spread over a timer so the
// window stays alive meanwhile.
void PositioningWizard::PollReady() {
    readyTimer_->Stop();
    if (!tablet_ || !waitingForReady_) return;
    ++readyReads_;
    if (tablet_->ReadIndexedString(kReadyStringIndex).value_or("") == kReadyText) {
        TabletIsReady();
        return;
    }
    if (readyReads_ < kReadyReads) {
        readyTimer_->Start(kReadyPollMs);
        return;
    }
    // A tablet that never says so may work all the same: go on, but tell the user.
    TabletIsReady();
    throw Exception("RetString <> LED ON");
}

// Locating waits for the tablet to be ready: a seed sent earlier could be lost, and the reports
// would then not decode with the mask the wizard expects.
void PositioningWizard::TabletIsReady() {
    waitingForReady_ = false;
    if (phase_ == 1 && !locating_) StartLocating();
}

void PositioningWizard::DeviceUnplug(platform::HidDevice& device) {
    if (&device != tablet_) return;
    tablet_ = nullptr;
    waitingForReady_ = false;
    readyTimer_->Stop();
    TabletGone();
}

void PositioningWizard::TabletGone() {
    corner1_ = corner2_ = {};
    RestartAtTypePage();
    SetStatus(kPlugIn, screen_.SerPanelColour);
    testing_ = false;
    ShowPanels(false);
}

void PositioningWizard::DeviceData(platform::HidDevice& device, std::span<const std::uint8_t> data) {
    if (&device != tablet_ || phase_ == 0 || !locating_) return;
    buttons_.DecodePenReport(data, point_.X, point_.Y);
    if (testing_) {
        TestStep();
    } else {
        LocateStep();
    }
}

void PositioningWizard::SendSeed() {
    using namespace firmware6370;
    std::array<std::uint8_t, kFeatureReportSize> request{kFeatureReportId, kSeedRequest, kSeed};
    if (tablet_->SetFeature(request) || tablet_->SetFeature(request)) return;
    throw Exception("SetFeature Fail!");
}

// --- The pages ---

void PositioningWizard::SelectType(int index) {
    Guard([&] { screen_.RadioTypeIndex = index == kNetworkItem ? kNetworkItem : 0; });
}

void PositioningWizard::TypeSelectBtnClick() {
    Guard([this] {
        if (screen_.Step != WizardScreen::Page::Type) return;
        SetStep(WizardScreen::Page::Locating);
        screen_.BackTypeSelectEnabled = true;
        screen_.TypeSelectEnabled = false;
        phase_ = 1;
        if (!tablet_) {
            SetStatus(kPlugIn, screen_.SerPanelColour);
        } else if (!waitingForReady_) {
            StartLocating();
        }
    });
}

void PositioningWizard::StartLocating() {
    if (!secondModel_) {
        mask_ = firmware6370::MaskFromSeed(kSeed);
        SendSeed();
    }
    buttons_.ScrambleKey = mask_;
    ShowProgress(0, "总体进度 ");
    layoutType_ = screen_.RadioTypeIndex == kNetworkItem ? TShowButtons::kNetworkType : screen_.RadioTypeIndex;
    showButtons_.SetType(layoutType_);
    buttons_.LoadLayout(layoutType_);
    for (int i = 0; i < buttons_.RegionCount(); ++i) showButtons_.MarkCode(buttons_.RegionCode(i));
    ShowPanels(true);
    // A press cut short before the wizard was (re)started must not count towards the new one.
    count_ = 0;
    areaValid_ = false;
    locating_ = true;
    SetStatus(kPressLowerLeft, WizardScreen::Colour::Red);
}

void PositioningWizard::ShowPanels(bool visible) {
    for (int n = 0; n < TShowButtons::kPanelCount; ++n) {
        auto& panel = screen_.Panels[static_cast<std::size_t>(n)];
        panel.Caption = showButtons_.PanelCaption(n);
        panel.Visible = visible && showButtons_.IsMarked(n);
        panel.Lit = false;
    }
    litPanel_ = -1;
}

void PositioningWizard::BackTypeSelectBtnClick() {
    Guard([this] { RestartAtTypePage(); });
}

void PositioningWizard::RestartAtTypePage() {
    screen_.TypeSelectEnabled = true;
    screen_.BackTypeSelectEnabled = false;
    screen_.ConfirmEnabled = false;
    screen_.ConfirmFocused = false;
    SetStep(WizardScreen::Page::Type);
    testing_ = false;
    phase_ = 0;
    locating_ = false;
    ShowPanels(false);
    screen_.SerPanelColour = WizardScreen::Colour::Blue;
    ShowProgress(0, "总体进度 ");
}

void PositioningWizard::ConfirmBtnClick() {
    Guard([this] {
        if (!screen_.ConfirmEnabled) return;
        std::string reason;
        if (!WriteCalibration(record_, configFolder_, &reason)) {
            const std::string folder = configFolder_.empty() ? platform::ConfigFolder() : configFolder_;
            throw Exception("定位结果无法保存到 " + folder + "：" + reason);
        }
        if (events.Close) events.Close();
    });
}

void PositioningWizard::Button1Click() {
    Guard([this] {
        if (events.Close) events.Close();
    });
}

void PositioningWizard::PageControlChange(WizardScreen::Page) {
    // The pages follow the wizard's steps only; the window shows Step again on the next draw.
    Guard([] {});
}

void PositioningWizard::FormClose() {
    readyTimer_->Stop();
    if (!tablet_) return;
    hid_.CheckIn(*tablet_);
    tablet_ = nullptr;
}

// --- Locating and testing ---

// Runs for every report while the dots are taken: a dot counts once the pen has stayed on it for
// kDotReports reports; lifting earlier starts that dot again.
void PositioningWizard::LocateStep() {
    if (count_ < kDotReports) ShowProgress(phase_ == 1 ? count_ : count_ + kDotReports, "当前进度 ");
    ++count_;
    if (Touching(point_)) {
        TakeDot();
        return;
    }
    if (phase_ == 2) SetStatus(kPressUpperRight, WizardScreen::Colour::Blue);
    if (phase_ == 3) {
        SetStep(WizardScreen::Page::Test);
        screen_.BackTypeSelectEnabled = true;
        screen_.TypeSelectEnabled = false;
        testing_ = true;
        // Without a usable area there is nothing to store; "重新开始" is the way on.
        screen_.ConfirmEnabled = areaValid_;
        screen_.ConfirmFocused = areaValid_;
    }
    count_ = 0;
}

void PositioningWizard::TakeDot() {
    if (phase_ == 1) {
        if (count_ < kDotReports) corner1_ = point_;
        if (count_ == kDotReports) {
            phase_ = 2;
            SetStatus(kLiftPen, screen_.SerPanelColour);
        }
    } else if (phase_ == 2) {
        if (count_ < kDotReports) corner2_ = point_;
        if (count_ == kDotReports) {
            screen_.SerPanelColour = WizardScreen::Colour::Red;
            if (Touching(corner1_) && Touching(corner2_)) TakeArea();
        }
    }
}

// The record holds the whole writing area, extrapolated from the dots through the layout's
// reference positions, so that the input program's mapping puts every printed key where the
// key test found it.
void PositioningWizard::TakeArea() {
    phase_ = 3;
    areaValid_ = buttons_.AreaFromDots(corner1_.X, corner1_.Y, corner2_.X, corner2_.Y) && UsableArea(buttons_.Area);
    if (!areaValid_) throw Exception("Area Init error");
    const TBox& area = buttons_.Area;
    record_ = TCalibration{
        area.Left, area.Top, area.Right, area.Bottom, static_cast<std::uint8_t>(buttons_.LayoutLetter), false};
    SetStatus(kLiftPen, screen_.SerPanelColour);
    for (int n = 0; n < TShowButtons::kPanelCount; ++n)
        if (showButtons_.IsMarked(n)) screen_.Panels[static_cast<std::size_t>(n)].Visible = true;
}

void PositioningWizard::TestStep() {
    if (!Touching(point_)) {
        if (litPanel_ >= 0) screen_.Panels[static_cast<std::size_t>(litPanel_)].Lit = false;
        return;
    }
    const auto code = buttons_.FindPoint(point_.X, point_.Y);
    litPanel_ = code ? showButtons_.MarkCode(*code) : -1;
    for (int n = 0; n < TShowButtons::kPanelCount; ++n)
        screen_.Panels[static_cast<std::size_t>(n)].Lit = n == litPanel_;
}

void PositioningWizard::ShowProgress(int percent, const std::string& prefix) {
    screen_.TotalProgress = percent;
    screen_.TotalProgressLabel = prefix + std::to_string(percent) + "%";
}

void PositioningWizard::SetStatus(std::string text, WizardScreen::Colour colour) {
    screen_.SerPanel = std::move(text);
    screen_.SerPanelColour = colour;
}

void PositioningWizard::SetStep(WizardScreen::Page page) { screen_.Step = page; }

} // namespace scribo
