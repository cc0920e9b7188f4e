#pragma once

#include <array>

namespace scribo {

// Pen state codes: how a change of the tablet's button word reaches the receivers.
// Button word bits: 0 delete, 1 select, 2 switch (the tablet keys), 3 to 11 auxiliary keys 0 to 8.
struct TabletKeyCode {
    int Bit;
    int Pressed;
    int Released;
};

// Tablet-key codes are bits, so keys changing together combine.
inline constexpr std::array<TabletKeyCode, 3> kTabletKeyCodes{{
    {1, 2, 4},   // select
    {0, 8, 16},  // delete
    {2, 32, 64}, // switch
}};

inline constexpr int kFirstAuxKeyBit = 3;
inline constexpr int kAuxKeyCount = 9;
inline constexpr int kAuxKeyPressedBase = 256; // + 2k pressed, + 2k + 1 released

// The state code of the new button word against the previous one. Only one auxiliary key is
// reported, and none when a tablet key changed in the same report.
int PenStateCode(int newButtons, int lastButtons);

} // namespace scribo
