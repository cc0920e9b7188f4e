// USB descriptors as a device may send them: the HID report descriptor and string descriptors.
#include "platform/usb/UsbHidParsing.h"

#include <cstdint>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    (void)scribo::platform::usb::UsesReportIds(bytes);
    const std::string text = scribo::platform::usb::StringDescriptorToUtf8(bytes);
    // Every UTF-16 unit gives at most three bytes of UTF-8.
    if (text.size() > 3 * (size / 2)) __builtin_trap();
    return 0;
}
