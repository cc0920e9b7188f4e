/*
 * Runs the 6370 driver against the emulated firmware, so that both ends of the protocol are
 * checked against each other. An adapter passes the driver's feature calls to the emulator; the
 * first test opens the driver through it and decodes a report scrambled by the emulator. The
 * second leaves the driver out and asks the emulator directly which feature reads it takes.
 */
#include "pad/Firmware6370Emulator.h"
#include "pad/Pad_8f2_6370.h"
#include "platform/fake/ManualClock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace scribo {
namespace {

using namespace firmware6370;

// The emulator behind the driver's HID calls, as the writing pad and the simulator put it.
class EmulatedTablet : public platform::HidDevice {
public:
    explicit EmulatedTablet(std::optional<Area> stored) : firmware(stored) {}
    std::uint16_t VendorId() const override { return kPad_8f2_6370.VendorId; }
    std::uint16_t ProductId() const override { return kPad_8f2_6370.ProductId; }
    std::optional<std::string> ReadIndexedString(int index) override {
        // Ready at the first poll; any other string reads as failed.
        return index == kReadyStringIndex ? std::optional<std::string>(kReadyText) : std::nullopt;
    }
    bool GetFeature(std::span<std::uint8_t> buffer) override { return firmware.GetFeature(buffer); }
    bool SetFeature(std::span<const std::uint8_t> buffer) override {
        // The driver learns only whether a request was taken, so every kind but Refused counts as
        // success.
        return firmware.SetFeature(buffer) != Firmware6370Emulator::Request::Refused;
    }
    Firmware6370Emulator firmware;
};

struct HandshakeCase {
    const char* name;
    std::optional<Area> stored;
    bool selfMapping;
};

TEST(Firmware6370Emulator, AnswersTheDriversOpeningAndScramblesWithTheSeedItWasSent) {
    // The last area is 99 wide and 100 high: one side under the driver's minimum of 100 is enough
    // to turn self-mapping off.
    const HandshakeCase cases[] = {
        {"the writing pad's area", Area{100, 100, 1124, 1124}, true},
        {"memory never set", std::nullopt, false},
        {"an area too small to write in", Area{200, 300, 299, 400}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatedTablet tablet(c.stored);
        // The emulator answers as it is asked: the opening runs through without a pause.
        platform::fake::ManualClock clock;
        Pacer pacer{clock};
        // Nothing advances the clock here, so with real pauses the opening would stop at its first
        // one and never be done.
        pacer.SkipPauses(true);
        TPad_8f2_6370 driver{pacer};
        driver.Device = &tablet;
        Paced<> opening = driver.Open();
        opening.Start([] {});
        ASSERT_TRUE(opening.Done());
        // While Active is false, DecodeReport returns early and the -1 values below would stay.
        driver.Active = true;
        EXPECT_EQ(driver.SelfMapping, c.selfMapping);
        if (c.selfMapping) {
            EXPECT_EQ(driver.StoredArea, *c.stored);
        }
        // Checked first because two masks of 0 would also be equal, without any seed sent.
        ASSERT_NE(tablet.firmware.Mask(), 0) << "seeded";
        EXPECT_EQ(driver.Mask, tablet.firmware.Mask());

        // With the stored area, x becomes (612 - 100) * 1024 / 1024 = 512 and y 256; without it
        // both stay raw. The keys 0x9A5 set bits in both key bytes.
        auto report = tablet.firmware.InputReport({612, 356, 0x9A5});
        int x = -1, y = -1, buttons = -1;
        driver.DecodeReport(x, y, report, buttons);
        EXPECT_EQ(x, c.selfMapping ? 512 : 612);
        EXPECT_EQ(y, c.selfMapping ? 256 : 356);
        EXPECT_EQ(buttons, 0x9A5);
    }
}

// The writing pad and the simulator each had an emulator of their own; they differed only in
// feature reads shorter than a request. The driver always reads the whole report; the simulator's
// refusal is kept.
struct FeatureReadCase {
    const char* name;
    std::vector<std::uint8_t> report;
    bool writingPadTook, simulatorTook, takenNow;
};

TEST(Firmware6370Emulator, TakesFeatureReadsAsTheSimulatorDid) {
    const FeatureReadCase cases[] = {
        {"the id alone", {kFeatureReportId}, true, false, false},
        {"the id and one byte", {kFeatureReportId, 0}, true, false, false},
        {"the id and two bytes", {kFeatureReportId, 0, 0}, true, true, true},
        {"the driver's whole report", {kFeatureReportId, 0, 0, 0, 0, 0, 0, 0}, true, true, true},
        {"another report id", {1, 0, 0, 0, 0, 0, 0, 0}, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Firmware6370Emulator firmware(Area{1, 2, 3, 4});
        // A memory read is asked for first, so a refused answer can only come from the report's
        // length or id.
        const std::vector<std::uint8_t> request{kFeatureReportId, MemoryReadRequest(1), 0};
        ASSERT_EQ(firmware.SetFeature(request), Firmware6370Emulator::Request::MemoryRead);
        // A copy, since the emulator gets a writable buffer and the cases are const.
        auto report = c.report;
        EXPECT_EQ(firmware.GetFeature(report), c.takenNow);
    }
}

} // namespace
} // namespace scribo
