/*
 * Checks which controller type the factory returns for pairs of argument and SCRIBO_TABLET value,
 * telling the types apart by dynamic_cast.
 */
#include "platform/HidDeviceControllerFactory.h"
#include "platform/fake/ManualClock.h"
#include "platform/usb/UsbHidDeviceController.h"
#include "platform/virtualhid/VirtualHidDeviceController.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace scribo::platform {
namespace {

TEST(HidDeviceControllerFactory, ChoosesTheSimulatorOnlyWhenAskedFor) {
    struct Case {
        const char* choice;
        const char* env;
        bool isVirtual;
    };
    // The third row shows the argument overruling the environment, the fourth that sharing the
    // prefix is not enough.
    const Case cases[] = {
        {"virtual:/nonexistent/tablet.sock", nullptr, true},
        {"virtual", nullptr, true},
        {"usb", "virtual", false},
        {"virtually", nullptr, false},
        {"", "virtual:/nonexistent/tablet.sock", true},
        {"", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.choice) + " / " + (c.env ? c.env : "(unset)"));
        // Set or cleared for each row, so no value from the row before or the surrounding
        // environment leaks in.
        if (c.env)
            ::setenv("SCRIBO_TABLET", c.env, 1);
        else
            ::unsetenv("SCRIBO_TABLET");
        fake::ManualClock clock;
        auto hid = CreateHidDeviceController(clock, c.choice);
        EXPECT_EQ(dynamic_cast<virtualhid::VirtualHidDeviceController*>(hid.get()) != nullptr, c.isVirtual);
        // With both casts checked, a null result fails whichever type is expected.
        EXPECT_EQ(dynamic_cast<usb::UsbHidDeviceController*>(hid.get()) != nullptr, !c.isVirtual);
    }
    ::unsetenv("SCRIBO_TABLET");
}

} // namespace
} // namespace scribo::platform
