#pragma once

#include <cstddef>
#include <string_view>

namespace scribo::platform {

// Keyboard input as if the user had typed it, delivered to whatever window has the focus. Keys
// are named by their Windows virtual-key numbers (0x08 backspace, 0x10 Shift, 0x25 left arrow,
// 'V' ...), which the logic keeps; each implementation maps them to its own keys. Every call
// returns at once: pacing is the caller's business.
//
// Text is typed by lending keys to its characters. A program reads a key through the keymap it
// holds when it gets to the event, so one batch goes: LendKeys, wait until TargetHasKeymap,
// TypeCharacters, AskTargetToCatchUp and wait until TargetCaughtUp; only then may the keys be
// lent to other characters or given back. The waits are bounded by the caller: not every program
// can show what it has done.
class KeySynthesizer {
public:
    virtual ~KeySynthesizer() = default;

    // Presses or releases one key. False when the desktop has no key for this number.
    virtual bool SendKeyEvent(int virtualKey, bool down) = 0;

    // How many different characters one batch takes; 0 when text cannot be typed directly on
    // this desktop.
    virtual std::size_t TypingCapacity() const = 0;

    // Lends every character a key of its own, in one change of the keymap, whatever the keyboard
    // layout. At most TypingCapacity() different characters; false when they do not fit.
    virtual bool LendKeys(std::u32string_view characters) = 0;

    // True once the focused program is seen to have fetched the keymap of the last LendKeys (at
    // once when that changed nothing).
    virtual bool TargetHasKeymap() = 0;

    // Presses and releases the keys lent to the characters, in order. False when one has none.
    virtual bool TypeCharacters(std::u32string_view characters) = 0;

    // Asks the focused program to answer once it has read every event sent before.
    virtual void AskTargetToCatchUp() = 0;

    // True once it answered; false while it has not, or when it cannot answer at all.
    virtual bool TargetCaughtUp() = 0;

    // Gives the lent keys back to the keyboard layout.
    virtual void RestoreKeys() = 0;
};

} // namespace scribo::platform
