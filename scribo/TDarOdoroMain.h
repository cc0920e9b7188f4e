#pragma once

#include "core/TRootReceiver.h"
#include "pad/Calibration.h"
#include "platform/Timer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace scribo {

class TPadController;

// What the hidden main form reaches outside the receiver tree: the tray icon, the positioning
// tool, the end of the program and the user's attention for errors.
struct TMainFormHost {
    // Builds the root receiver; may throw (the engine or a data file missing).
    std::function<std::unique_ptr<TRootReceiver>()> CreateRoot;
    // Runs the positioning tool and returns when it has ended, keeping the program responsive.
    std::function<void()> RunPositioningTool;
    std::function<void(int iconIndex, const std::string& hint)> SetTray;
    std::function<void(bool)> SetTrayMenuAutoPopup;
    std::function<void(const std::string& message)> ShowError;
    // Tells the user something they need to act on that is no error.
    std::function<void(const std::string& message)> ShowNotice;
    // Ends the program once the current event has been handled.
    std::function<void()> Close;
};

// The hidden main form: owns the root receiver, listens to the pad controller for points and
// attach changes, decides when input is enabled, runs the positioning tool when the tablet's
// writing area is not known, and ends the program. Codes the root does not execute end here.
class TDarOdoroMain {
public:
    static constexpr int kStartDelayMs = 300;
    static constexpr int kEndDelayMs = 300;

    // How long the splash stays once the form is made, tickMs being the monotonic clock now: until
    // the clock in whole seconds is three past where it stands, between two and three seconds by
    // where in the current second it starts. The program runs behind it meanwhile.
    static constexpr std::int64_t SplashStayMs(std::int64_t tickMs) { return (tickMs / 1000 + 3) * 1000 - tickMs; }

    // FormCreate: builds the root and binds the pad controller. An error while building the root
    // is shown and leaves the program running behind its tray icon without input.
    TDarOdoroMain(platform::EventLoop& loop, TPadController& pad, TMainFormHost host);
    ~TDarOdoroMain();

    void PadCom1PadEvent(int X, int Y, int State);
    void AttachedChanged(bool Value);
    // The pen left the writing before the character was done (the tablet unplugged, the writing
    // pad hidden): its unfinished character, the ink drawn for it and the pen-up pause go, so
    // nothing of it is typed or joins what is written next.
    void DropUnfinished();
    void StarTimerTimer();
    void RunPositioning();
    void HandleCommand(int Code);
    void EndTimerTimer();

    // Tray icon and its menu.
    void RzTrayIconLButtonDown();
    void N2Click();              // "版权信息"
    void N1Click();              // "退出"
    void SettingsItemClick();    // "系统设置"
    void PositioningItemClick(); // "手写板定位"
    void TeachItemClick();       // "教我写字"

    TRootReceiver* Root() { return Root_.get(); }
    const TCalibration& Calibration() const { return Calibration_; }
    bool Attached() const { return Attached_; }
    bool Busy() const { return Busy_; }
    bool SelfCalibrated() const { return SelfCalibrated_; }
    // A tablet waits to be located while the writing pad stands in for it.
    bool TabletWaits() const { return tabletWaits_; }
    platform::Timer& StarTimer() { return *StarTimer_; }
    platform::Timer& EndTimer() { return *EndTimer_; }

private:
    // Runs one handler, showing an error it raises instead of letting it escape the event.
    void Guarded(const std::function<void()>& handler);
    void PositioningLeftNoRecord();

    platform::EventLoop& loop_;
    TPadController& pad_;
    TMainFormHost host_;
    std::unique_ptr<TRootReceiver> Root_;
    TCalibration Calibration_;
    std::string calibrationProblem_; // a record there but of no use, told before positioning again
    bool Attached_ = false;
    bool Busy_ = false;
    bool SelfCalibrated_ = false;
    bool tabletWaits_ = false;
    std::unique_ptr<platform::Timer> StarTimer_;
    std::unique_ptr<platform::Timer> EndTimer_;
};

} // namespace scribo
