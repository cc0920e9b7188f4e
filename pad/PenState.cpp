/*
 * Compares two button words bit by bit: tablet-key changes are gathered into one code, and
 * auxiliary keys count only when there are none.
 */
#include "pad/PenState.h"

namespace scribo {

namespace {
bool Pressed(int n, int l, int bit) { return (n >> bit & 1) && !(l >> bit & 1); }
bool Released(int n, int l, int bit) { return !(n >> bit & 1) && (l >> bit & 1); }
} // namespace

int PenStateCode(int newButtons, int lastButtons) {
    if (newButtons == lastButtons) return 0;
    int code = 0;
    for (const TabletKeyCode& key : kTabletKeyCodes) {
        if (Pressed(newButtons, lastButtons, key.Bit)) code |= key.Pressed;
        if (Released(newButtons, lastButtons, key.Bit)) code |= key.Released;
    }
    if (code != 0) return code;
    // The lowest changed key ends the search: from 0 to 0x810 gives 256 + 2 * 1 = 258.
    for (int k = 0; k < kAuxKeyCount; ++k) {
        const int bit = kFirstAuxKeyBit + k;
        if (Pressed(newButtons, lastButtons, bit)) return kAuxKeyPressedBase + 2 * k;
        if (Released(newButtons, lastButtons, bit)) return kAuxKeyPressedBase + 2 * k + 1;
    }
    return 0;
}

} // namespace scribo
