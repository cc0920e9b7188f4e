#include "scribo/TDarOdoroMain.h"

#include "core/CommandCodes.h"
#include "pad/MapPoint.h"
#include "pad/PadController.h"
#include "pad/PadModels.h"
#include "platform/Exception.h"
#include "platform/Log.h"

#include <utility>

namespace scribo {

namespace {
constexpr int kTrayIconAttached = 0;
constexpr int kTrayIconNoTablet = 2;
constexpr const char* kHintAttached = "Scribo";
constexpr const char* kHintNoTablet = "没有连接手写笔硬件！";
constexpr std::uint8_t kBlankLayout = ' ';
} // namespace

TDarOdoroMain::TDarOdoroMain(platform::EventLoop& loop, TPadController& pad, TMainFormHost host)
    : loop_(loop), pad_(pad), host_(std::move(host)), StarTimer_(loop.CreateTimer()), EndTimer_(loop.CreateTimer()) {
    StarTimer_->SetHandler([this] { Guarded([this] { StarTimerTimer(); }); });
    EndTimer_->SetHandler([this] { Guarded([this] { EndTimerTimer(); }); });
    host_.SetTray(kTrayIconNoTablet, kHintNoTablet);
    try {
        Root_ = host_.CreateRoot();
    } catch (const std::exception& error) {
        platform::LogError("core", std::string("cannot build the receivers: ") + error.what());
        host_.ShowError(error.what());
        return; // no input, only the tray icon, until the program is ended
    }
    Root_->OnCommand = [this](int code) { HandleCommand(code); };
    pad_.OnPoint = [this](TPadController&, int x, int y, int state) { PadCom1PadEvent(x, y, state); };
    pad_.SetAttachHandler([this](TPadController&, bool value) { Guarded([&] { AttachedChanged(value); }); });
    Calibration_ = ReadCalibration({}, &calibrationProblem_);
}

TDarOdoroMain::~TDarOdoroMain() {
    pad_.OnPoint = nullptr;
    pad_.SetAttachHandler(nullptr);
}

void TDarOdoroMain::Guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        platform::LogError("core", error.what());
        host_.ShowError(error.what());
    }
}

void TDarOdoroMain::PadCom1PadEvent(int X, int Y, int State) {
    if (!Root_) return; // points after the end of the program are dropped
    const auto mapped = MapPoint({X, Y}, Calibration_, SelfCalibrated_);
    if (!mapped) return;
    Guarded([&] { Root_->PutPoint(mapped->X, mapped->Y, State); });
}

void TDarOdoroMain::AttachedChanged(bool Value) {
    if (!Root_) return;
    if (Value) {
        Attached_ = true;
        host_.SetTray(kTrayIconAttached, kHintAttached);
        if (pad_.GetIdString() == kSelfMappingId) {
            SelfCalibrated_ = true;
            Root_->SetLayout(kBlankLayout);
        }
        StarTimer_->Start(kStartDelayMs);
    } else {
        Attached_ = false;
        Root_->Enabled = false;
        // The pen left with the tablet: its unfinished character, the ink drawn for it and the
        // pen-up pause go too, so nothing of it is typed or joins what is written next.
        Root_->Reset();
        host_.SetTray(kTrayIconNoTablet, kHintNoTablet);
        Root_->PutCommand(cmHideCandidates);
        SelfCalibrated_ = false;
    }
}

void TDarOdoroMain::StarTimerTimer() {
    if (Busy_ || !Root_) return; // fires again after its interval
    StarTimer_->Stop();
    if (!SelfCalibrated_) {
        RunPositioning();
        if (Calibration_.Missing) return;
    }
    Root_->Enabled = true;
    platform::LogInfo("core", "input enabled");
    Root_->PutCommand(cmShowCandidates);
}

void TDarOdoroMain::RunPositioning() {
    if (Busy_ || !Root_) return;
    Root_->Enabled = false;
    if (Calibration_.Missing) {
        // A record that was there but is no use is named before the tool opens again, or the
        // user would wonder why positioning is asked for once more.
        if (!calibrationProblem_.empty()) host_.ShowError(std::exchange(calibrationProblem_, {}));
        Busy_ = true;
        host_.RunPositioningTool();
        Busy_ = false;
        Calibration_ = ReadCalibration();
        if (Calibration_.Missing) {
            platform::LogWarning("core", "the positioning tool left no calibration record: ending");
            host_.Close();
            return;
        }
        // The positioning tool used the tablet; it needs a fresh seed before we read it again.
        if (!pad_.SetSeed() && !pad_.SetSeed()) throw Exception("set seed error");
    }
    Root_->Enabled = true;
    Root_->SetLayout(Calibration_.LayoutType);
}

void TDarOdoroMain::HandleCommand(int Code) {
    switch (Code) {
    case cmExit: EndTimer_->Start(kEndDelayMs); break;
    case cmDialogOpen: host_.SetTrayMenuAutoPopup(false); break;
    case cmDialogClosed: host_.SetTrayMenuAutoPopup(true); break;
    case cmPositionKeys:
        Calibration_.Missing = true;
        RunPositioning();
        break;
    default: break;
    }
}

void TDarOdoroMain::EndTimerTimer() {
    EndTimer_->Stop();
    Root_.reset();
    host_.Close();
}

void TDarOdoroMain::RzTrayIconLButtonDown() {
    if (Root_) Guarded([this] { Root_->PutCommand(cmShowCandidates); });
}

void TDarOdoroMain::N2Click() {
    if (!Root_) return;
    Guarded([this] {
        if (Attached_) Root_->PutCommand(cmHideCandidates);
        Root_->ShowAboutBox();
        if (Attached_) Root_->PutCommand(cmShowCandidates);
    });
}

void TDarOdoroMain::N1Click() { HandleCommand(cmExit); }

} // namespace scribo
