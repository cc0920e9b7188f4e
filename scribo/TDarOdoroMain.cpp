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
constexpr const char* kHintNotLocated = "手写板还没有定位";
constexpr const char* kNoRecordTablet =
    "手写板定位没有完成，手写板暂时不能输入。\n请从托盘菜单选择“手写板定位”定位手写板。";
constexpr const char* kNoRecordSelfMapping = "手写板定位没有完成，继续使用原来的功能键位置。";
constexpr const char* kHintPadMeanwhile = "手写板还没有定位，暂用屏幕手写板";
constexpr const char* kNoRecordPadMeanwhile = "手写板定位没有完成，手写板暂时不能输入，请先在屏幕手写板上书写。\n"
                                              "从托盘菜单选择“手写板定位”定位手写板后，就可以用手写板输入了。";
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
        host_.SetTray(kTrayIconAttached, tabletWaits_ ? kHintPadMeanwhile : kHintAttached);
        if (pad_.GetIdString() == kSelfMappingId) {
            SelfCalibrated_ = true;
            Root_->SetLayout(kBlankLayout);
        }
        StarTimer_->Start(kStartDelayMs);
    } else {
        Attached_ = false;
        Root_->Enabled = false;
        DropUnfinished();
        host_.SetTray(kTrayIconNoTablet, kHintNoTablet);
        Root_->PutCommand(cmHideCandidates);
        SelfCalibrated_ = false;
    }
}

void TDarOdoroMain::DropUnfinished() {
    if (Root_) Guarded([this] { Root_->Reset(); });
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
            PositioningLeftNoRecord();
            return;
        }
        if (tabletWaits_) {
            // Located at last: the tablet takes over from the writing pad, and the start timer
            // enables it with the new record once it is attached.
            tabletWaits_ = false;
            pad_.SetTabletsAside(false);
            if (!SelfCalibrated_) return;
            // The tablet went away meanwhile: the pad goes on, its keys where they were.
            platform::LogInfo("core", "the located tablet is not plugged in: the writing pad goes on");
            Root_->Enabled = Attached_;
            host_.SetTray(kTrayIconAttached, kHintAttached);
            return;
        }
        // The positioning tool used the tablet; it needs a fresh seed before we read it again.
        if (!pad_.SetSeed() && !pad_.SetSeed()) throw Exception("set seed error");
    }
    Root_->Enabled = true;
    Root_->SetLayout(Calibration_.LayoutType);
    if (Attached_) host_.SetTray(kTrayIconAttached, kHintAttached);
}

void TDarOdoroMain::PositioningLeftNoRecord() {
    // Leaving the positioning tool is the user's choice, never a reason to end the program.
    if (tabletWaits_ || (!SelfCalibrated_ && pad_.HasStandIn())) {
        // The points of this tablet cannot be mapped: the writing pad takes its place (attached
        // as a tablet of its own) until the user locates it.
        platform::LogWarning("core", "the positioning tool left no calibration record: the writing pad stands in");
        if (tabletWaits_) {
            Root_->Enabled = Attached_;
        } else {
            tabletWaits_ = true;
            pad_.SetTabletsAside(true);
        }
        host_.ShowNotice(kNoRecordPadMeanwhile);
        return;
    }
    if (SelfCalibrated_) {
        // A tablet that maps itself (the writing pad among them) writes without the record.
        platform::LogInfo("core", "the positioning tool left no calibration record: going on");
        Root_->Enabled = Attached_;
        host_.ShowNotice(kNoRecordSelfMapping);
        return;
    }
    // The points of this tablet cannot be mapped: input waits until the user locates it.
    platform::LogWarning("core", "the positioning tool left no calibration record: input waits for positioning");
    host_.SetTray(kTrayIconNoTablet, kHintNotLocated);
    host_.ShowNotice(kNoRecordTablet);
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

void TDarOdoroMain::SettingsItemClick() {
    if (Root_) Guarded([this] { Root_->PutCommand(cmSettings); });
}

void TDarOdoroMain::TeachItemClick() {
    if (Root_) Guarded([this] { Root_->PutCommand(cmTeachMenu); });
}

void TDarOdoroMain::PositioningItemClick() {
    if (Root_) Guarded([this] { HandleCommand(cmPositionKeys); });
}

} // namespace scribo
