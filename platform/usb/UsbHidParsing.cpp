/*
 * Decodes two kinds of descriptor bytes for the USB controller, without any device access: whether
 * reports carry ids, and the text of a string. Both functions keep no state and accept truncated
 * input.
 */
#include "platform/usb/UsbHidParsing.h"

#include "platform/Utf8.h"

namespace scribo::platform::usb {

namespace {
constexpr std::uint8_t kLongItemPrefix = 0xFE;
constexpr std::uint8_t kReportIdTag = 0x84; // global item 8, size bits masked off
constexpr std::uint8_t kStringDescriptorType = 3;

} // namespace

bool UsesReportIds(std::span<const std::uint8_t> d) {
    std::size_t i = 0;
    while (i < d.size()) {
        const std::uint8_t prefix = d[i];
        if (prefix == kLongItemPrefix) {
            if (i + 1 >= d.size()) return false;
            // Prefix, size and tag bytes, then the data: FE 02 00 85 85 is skipped as 3 + 2 bytes.
            i += 3 + d[i + 1];
            continue;
        }
        if ((prefix & 0xFC) == kReportIdTag) return true;
        static constexpr std::size_t kSizes[] = {0, 1, 2, 4};
        // Size code 3 stands for four bytes.
        i += 1 + kSizes[prefix & 0x03];
    }
    return false;
}

std::string StringDescriptorToUtf8(std::span<const std::uint8_t> d) {
    if (d.size() < 2 || d[1] != kStringDescriptorType) return {};
    // The stated length may exceed what arrived.
    const std::size_t length = std::min<std::size_t>(d[0], d.size());
    std::string out;
    for (std::size_t i = 2; i + 1 < length; i += 2) {
        char32_t unit = d[i] | (d[i + 1] << 8);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < length) {
            const char32_t low = d[i + 2] | (d[i + 3] << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                // D83D DE0A gives 0x10000 + 0xF400 + 0x20A = 0x1F60A.
                platform::AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        platform::AppendUtf8(out, unit >= 0xD800 && unit < 0xE000 ? char32_t{0xFFFD} : unit);
    }
    return out;
}

} // namespace scribo::platform::usb
