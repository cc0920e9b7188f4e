#pragma once

#include "pad/Calibration.h"
#include "pad/MapPoint.h"
#include "padwright/TShowButtons.h"
#include "padwright/WizardScreen.h"
#include "virtualkeys/TButtonManager.h"
#include "platform/HidDeviceController.h"
#include "platform/Timer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace scribo {

// The positioning wizard without its window: the user picks the printed layout, holds the pen on
// the lower-left and then the upper-right positioning dot, tries the virtual keys, and confirms;
// the writing area found from the two dots becomes the calibration record the input program reads.
//
// It claims the tablet itself through the HID component. Every entry point catches what goes
// wrong and hands the message to Error, so no exception reaches the caller's event loop; Changed
// follows every entry point so the window can draw Screen() again.
class PositioningWizard {
public:
    struct Events {
        std::function<void()> Changed;
        std::function<void(const std::string& message)> Error;
        std::function<void()> Close;
    };

    // Presses of the pen that make up one dot, and the pause between two asks for "LED ON".
    static constexpr int kDotReports = 50;
    static constexpr int kReadyPollMs = 500;
    static constexpr int kReadyReads = 3;
    // Ours to choose; the tablet derives the mask its reports are scrambled with from it.
    static constexpr std::uint8_t kSeed = 0x5C;

    // The data definition file is read from programFolder and the record written into
    // configFolder; both empty mean the program's and the user's own.
    PositioningWizard(platform::HidDeviceController& hid, platform::EventLoop& loop, std::string programFolder = {},
                      std::string configFolder = {});
    ~PositioningWizard();
    PositioningWizard(const PositioningWizard&) = delete;
    PositioningWizard& operator=(const PositioningWizard&) = delete;

    Events events;

    // Listens to the HID component; a tablet already plugged in is claimed at once. Call after
    // events are set.
    void ConnectTablet();

    // What the user does in the window.
    void SelectType(int index);                       // the radio group: 0 standard, 1 network
    void TypeSelectBtnClick();                        // "下一步"
    void BackTypeSelectBtnClick();                    // "重新开始"
    void ConfirmBtnClick();                           // "完成": store the record and close
    void Button1Click();                              // "退出程序": close without storing
    void PageControlChange(WizardScreen::Page shown); // the user picked a tab
    void FormClose();                                 // gives the tablet back

    const WizardScreen& Screen() const { return screen_; }

    int Phase() const { return phase_; }
    bool Testing() const { return testing_; }
    int Count() const { return count_; }
    RawPoint Corner1() const { return corner1_; }
    RawPoint Corner2() const { return corner2_; }
    const TCalibration& Record() const { return record_; }
    int LitPanel() const { return litPanel_; }
    bool HasTablet() const { return tablet_ != nullptr; }
    bool SecondModel() const { return secondModel_; }

private:
    template <class Action> void Guard(Action&& action);

    void DeviceChange();
    void DeviceUnplug(platform::HidDevice& device);
    void DeviceData(platform::HidDevice& device, std::span<const std::uint8_t> data);
    void TabletReady();
    void PollReady();
    void TabletIsReady();
    void TabletGone();
    void StartLocating();
    void SendSeed();
    void ShowPanels(bool visible);
    void RestartAtTypePage();
    void LocateStep();
    void TakeDot();
    void TakeArea();
    void TestStep();
    void ShowProgress(int percent, const std::string& prefix);
    void SetStatus(std::string text, WizardScreen::Colour colour);
    void SetStep(WizardScreen::Page page);

    platform::HidDeviceController& hid_;
    std::unique_ptr<platform::Timer> readyTimer_;
    std::string configFolder_;
    TButtonManager buttons_;
    TShowButtons showButtons_;
    WizardScreen screen_;

    platform::HidDevice* tablet_ = nullptr;
    bool secondModel_ = false;
    int readyReads_ = 0;
    bool waitingForReady_ = false;

    int phase_ = 0;
    bool locating_ = false; // layout loaded and tablet seeded: reports count
    bool testing_ = false;
    bool areaValid_ = false;
    int count_ = 0;
    RawPoint corner1_, corner2_, point_;
    int layoutType_ = 0;
    std::uint8_t mask_ = 0xFF;
    int litPanel_ = -1;
    TCalibration record_;
};

} // namespace scribo
