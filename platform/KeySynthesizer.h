#pragma once

#include <cstddef>
#include <string_view>

namespace scribo::platform {

// Keyboard input as if the user had typed it, delivered to whatever window has the focus. Keys
// are named by their Windows virtual-key numbers (0x08 backspace, 0x10 Shift, 0x25 left arrow,
// 'V' ...), which the logic keeps; each implementation maps them to its own keys. Every call
// returns at once: pacing is the caller's business.
class KeySynthesizer {
public:
    virtual ~KeySynthesizer() = default;

    // Presses or releases one key. False when the desktop has no key for this number.
    virtual bool SendKeyEvent(int virtualKey, bool down) = 0;

    // How many different characters TypeCharacters takes in one call; 0 when text cannot be
    // typed directly on this desktop.
    virtual std::size_t TypingCapacity() const = 0;

    // Types the characters in order, whatever the keyboard layout, by lending them keys of their
    // own. At most TypingCapacity() different characters. The keys stay lent until they are
    // needed for other characters or RestoreKeys, since the target may look a key up only when
    // it gets to the event, which can be long after it was sent.
    virtual bool TypeCharacters(std::u32string_view characters) = 0;

    // False while typing these characters would take keys from characters typed so recently
    // that the target may not have read them yet; the caller waits before TypeCharacters.
    virtual bool ReadyToType(std::u32string_view characters) const = 0;

    // Gives the lent keys back to the keyboard layout; the caller leaves the target time first.
    virtual void RestoreKeys() = 0;
};

} // namespace scribo::platform
