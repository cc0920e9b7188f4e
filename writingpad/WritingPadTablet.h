#pragma once

#include "pad/Firmware6370Emulator.h"
#include "platform/virtualhid/LocalHidDeviceController.h"

#include <cstdint>
#include <optional>
#include <string>

namespace scribo {

// The on-screen pad as the pad controller sees it: a tablet of the scrambling 08F2:6370 model
// whose memory holds a writing area, so it maps its own coordinates and needs no positioning.
// It answers the ready string, the memory reads and the seed like the firmware, and turns pen
// positions in writing-area units into that model's scrambled input reports, through the
// firmware's emulator. Everything after the pad controller is then the code used for a real
// tablet.
class WritingPadTablet : public platform::virtualhid::LocalHidDevice {
public:
    // The writing area kept in the tablet's memory, in raw units. One raw unit per writing-area
    // unit, and away from 0 so that no touching point can look like the pen-away report.
    static constexpr int kAreaLeft = 100;
    static constexpr int kAreaTop = 100;
    static constexpr int kAreaRight = kAreaLeft + 1024;
    static constexpr int kAreaBottom = kAreaTop + 1024;

    std::uint16_t VendorId() const override;
    std::uint16_t ProductId() const override;
    std::optional<std::string> ReadIndexedString(int index) override;
    bool GetFeature(std::span<std::uint8_t> buffer) override;
    bool SetFeature(std::span<const std::uint8_t> buffer) override;

    // The pen in writing-area units (0..1024 each way, y downwards). Every call sends the reports
    // a tablet would: the pad controller raises each point one report later, ends a stroke with a
    // pen-up point and drops a stroke of a single report, so a tap lasts two reports here.
    void PenDown(int x, int y);
    void PenMove(int x, int y);
    void PenUp();
    bool PenIsDown() const { return down_; }

    std::uint8_t Mask() const { return firmware_.Mask(); }

private:
    void SendPosition(int x, int y);
    void SendReport(int rawX, int rawY);

    Firmware6370Emulator firmware_{firmware6370::Area{kAreaLeft, kAreaTop, kAreaRight, kAreaBottom}};
    bool down_ = false;
    int lastX_ = 0, lastY_ = 0;
    int reportsInStroke_ = 0;
};

} // namespace scribo
