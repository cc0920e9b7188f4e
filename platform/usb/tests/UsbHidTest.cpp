#include "platform/fake/ManualClock.h"
#include "platform/usb/UsbHidDeviceController.h"
#include "platform/usb/UsbHidParsing.h"

#include <gtest/gtest.h>

#include <vector>

namespace scribo::platform::usb {
namespace {

TEST(UsbHidParsing, FindsReportIdItemsAndSkipsTheirLookalikes) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> descriptor;
        bool numbered;
    };
    const Case cases[] = {
        {"digitizer with report id 1", {0x05, 0x0D, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x01, 0x09, 0x20, 0xC0}, true},
        {"keyboard without ids", {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x75, 0x01, 0x95, 0x08, 0xC0}, false},
        // 0x85 as data of a two-byte usage-minimum, then a long item hiding 0x85 as well.
        {"0x85 only inside data", {0x1A, 0x85, 0x85, 0xFE, 0x02, 0x00, 0x85, 0x85, 0xC0}, false},
        {"truncated", {0x85}, true},
        {"empty", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UsesReportIds(c.descriptor), c.numbered);
    }
}

TEST(UsbHidParsing, StringDescriptorsBecomeUtf8) {
    const std::vector<std::uint8_t> ledOn{14, 3, 'L', 0, 'E', 0, 'D', 0, ' ', 0, 'O', 0, 'N', 0};
    EXPECT_EQ(StringDescriptorToUtf8(ledOn), "LED ON");
    const std::vector<std::uint8_t> chinese{6, 3, 0x4B, 0x62, 0x99, 0x51}; // 手写
    EXPECT_EQ(StringDescriptorToUtf8(chinese), "手写");
    const std::vector<std::uint8_t> surrogates{10, 3, 0x3D, 0xD8, 0x0A, 0xDE, 0x00, 0xD8, 'x', 0};
    EXPECT_EQ(StringDescriptorToUtf8(surrogates), "\xF0\x9F\x98\x8A\xEF\xBF\xBDx");
    const std::vector<std::uint8_t> longerThanSent{40, 3, 'A', 0};
    EXPECT_EQ(StringDescriptorToUtf8(longerThanSent), "A");
    EXPECT_EQ(StringDescriptorToUtf8(std::vector<std::uint8_t>{4, 2, 'A', 0}), "") << "not a string descriptor";
}

// Whatever this machine offers (often no USB at all in a container), the component comes up,
// answers and goes down without crashing or hanging.
TEST(UsbHidDeviceController, ComesUpAndDownWhateverTheMachineOffers) {
    fake::ManualClock clock;
    int changes = 0;
    {
        UsbHidDeviceController hid(clock);
        hid.SetOnDeviceChange([&] { ++changes; });
        hid.Enumerate([](HidDevice&) { return true; });
        clock.ProcessEvents();
    }
    clock.ProcessEvents(); // tasks posted by the gone component are dropped
    EXPECT_GE(changes, 1);
}

} // namespace
} // namespace scribo::platform::usb
