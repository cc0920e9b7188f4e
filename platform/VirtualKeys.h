#pragma once

#include <cstdint>

// Keys travel through the logic as Windows virtual-key numbers: the data definition file and the
// auxiliary key file are written in them. The text sender hands them to the key synthesizer, which
// maps them to X keysyms at the edge. The one list of their names: add a key here, not beside
// its user. On the lowest floor, in namespace scribo like Exception.h, so that the function keys
// (core/), the text sender (output/) and the main object (scribo/) all name them from here.

namespace scribo {

inline constexpr std::uint8_t VK_BACK = 0x08;
inline constexpr std::uint8_t VK_TAB = 0x09;
inline constexpr std::uint8_t VK_RETURN = 0x0D;
inline constexpr std::uint8_t VK_SHIFT = 0x10;
inline constexpr std::uint8_t VK_CONTROL = 0x11;
inline constexpr std::uint8_t VK_MENU = 0x12; // Alt
inline constexpr std::uint8_t VK_ESCAPE = 0x1B;
inline constexpr std::uint8_t VK_SPACE = 0x20;
inline constexpr std::uint8_t VK_END = 0x23;
inline constexpr std::uint8_t VK_HOME = 0x24;
inline constexpr std::uint8_t VK_LEFT = 0x25;
inline constexpr std::uint8_t VK_UP = 0x26;
inline constexpr std::uint8_t VK_RIGHT = 0x27;
inline constexpr std::uint8_t VK_DOWN = 0x28;
inline constexpr std::uint8_t VK_DELETE = 0x2E;
inline constexpr std::uint8_t VK_0 = 0x30; // '0'..'9' are 0x30..0x39
inline constexpr std::uint8_t VK_S = 0x53; // letters are their upper-case ASCII codes
inline constexpr std::uint8_t VK_V = 0x56;
inline constexpr std::uint8_t VK_MULTIPLY = 0x6A;
inline constexpr std::uint8_t VK_ADD = 0x6B;
inline constexpr std::uint8_t VK_SUBTRACT = 0x6D;
inline constexpr std::uint8_t VK_DECIMAL = 0x6E;
inline constexpr std::uint8_t VK_DIVIDE = 0x6F;
inline constexpr std::uint8_t VK_MEDIA_PLAY_PAUSE = 0xB3;

// Modifier set of a synthesised key, combined by OR.
inline constexpr std::uint8_t ModShift = 1;
inline constexpr std::uint8_t ModAlt = 2;
inline constexpr std::uint8_t ModCtrl = 4;

} // namespace scribo
