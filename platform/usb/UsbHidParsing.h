#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace scribo::platform::usb {

// True when a HID report descriptor declares report ids, so that every report starts with one.
bool UsesReportIds(std::span<const std::uint8_t> reportDescriptor);

// A USB string descriptor (length, type 3, UTF-16LE text) as UTF-8; unpaired surrogates become
// U+FFFD. Empty when the bytes are not a string descriptor.
std::string StringDescriptorToUtf8(std::span<const std::uint8_t> descriptor);

} // namespace scribo::platform::usb
