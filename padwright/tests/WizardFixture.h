#pragma once

#include "pad/PadModels.h"
#include "pad/Firmware6370.h"
#include "testing/FakeHid.h"
#include "padwright/PositioningWizard.h"
#include "platform/fake/ManualClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace scribo::testing {

// Where the simulated pen puts the shipped layouts' dots: the writing area spans raw 200..1224
// by 300..1324, so a writing-area unit is one raw unit.
inline constexpr int kAreaLeft = 200;
inline constexpr int kAreaTop = 300;
inline RawPoint RawOf(int x, int y) { return {kAreaLeft + x, kAreaTop + y}; }
// The shipped layouts M and Q put the dots at (16, 1008) and (1008, 0).
inline const RawPoint kLowerLeftDot = RawOf(16, 1008);
inline const RawPoint kUpperRightDot = RawOf(1008, 0);

// A tablet on the fake HID component and a private folder for the record.
class WizardFixture {
public:
    WizardFixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "scribo-padwright-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        config_ = pattern + "/";
    }
    ~WizardFixture() {
        std::error_code ec;
        std::filesystem::remove_all(config_, ec);
    }

    FakeHidDevice& Plug(const PadModel& model) {
        return hid.Plug(std::make_unique<FakeHidDevice>(model.VendorId, model.ProductId));
    }

    // One report of the pen at p ((0, 0): away), scrambled as the 08F2:6370 model scrambles it
    // once seeded.
    void Report(FakeHidDevice& tablet, RawPoint p) {
        const bool scrambled = tablet.ProductId() == kPad_8f2_6370.ProductId;
        std::vector<std::uint8_t> data(scrambled ? 7 : 5, 0);
        data[0] = static_cast<std::uint8_t>(p.X);
        data[1] = static_cast<std::uint8_t>(p.X >> 8);
        data[2] = static_cast<std::uint8_t>(p.Y);
        data[3] = static_cast<std::uint8_t>(p.Y >> 8);
        if (scrambled && tablet.lastSeed >= 0)
            firmware6370::Scramble(data, firmware6370::MaskFromSeed(static_cast<std::uint8_t>(tablet.lastSeed)));
        hid.Report(tablet, data);
    }
    void Hold(FakeHidDevice& tablet, RawPoint p, int reports) {
        for (int i = 0; i < reports; ++i) Report(tablet, p);
    }
    void Lift(FakeHidDevice& tablet) { Report(tablet, {}); }

    const std::string& ConfigFolder() const { return config_; }

    FakeHidController hid;
    platform::fake::ManualClock clock;

private:
    std::string config_;
};

} // namespace scribo::testing
