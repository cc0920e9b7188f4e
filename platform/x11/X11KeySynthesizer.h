#pragma once

#include "platform/KeySynthesizer.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <vector>

struct _XDisplay;

namespace scribo::platform::x11 {

// Keys and text for the focused window through the XTest extension. Virtual-key numbers become
// keysyms by a table; a keysym becomes the key that gives it without modifiers. Where the layout
// has no such key (the keypad digits need Num Lock, a Chinese character has no key at all), a key
// that the layout leaves empty is lent to it for a while: mapped to the keysym, pressed, and given
// back later (RestoreKeys, or at the end).
class X11KeySynthesizer : public KeySynthesizer {
public:
    // Opens its own connection to the display named by $DISPLAY. Throws scribo::Exception when
    // there is no display or it lacks the XTest extension.
    X11KeySynthesizer();
    ~X11KeySynthesizer() override;

    bool SendKeyEvent(int virtualKey, bool down) override;
    std::size_t TypingCapacity() const override;
    bool TypeCharacters(std::u32string_view characters) override;
    bool ReadyToType(std::u32string_view characters) const override;
    void RestoreKeys() override;

    // A key typed less than this long ago is not lent to another character: a busy target may
    // read its event only now, and would read it with the new mapping. Every lent key makes each
    // program load the keymap again, so a target falls behind most right after a large batch;
    // half a second proved too short for a batch of 17 under load.
    static constexpr std::chrono::milliseconds kReuseGuard{1500};

    // The keysym a virtual-key number stands for; nothing when the table lacks it.
    static std::optional<unsigned long> KeysymForVirtualKey(int virtualKey);
    // The keysym that types one character.
    static std::optional<unsigned long> KeysymForCharacter(char32_t c);

private:
    using Clock = std::chrono::steady_clock;

    // The key each character will be typed with: the one it is lent already, else the free key
    // typed longest ago. Nothing when there are not enough keys.
    std::optional<std::map<char32_t, unsigned>> Assign(std::u32string_view characters) const;
    unsigned KeycodeFor(unsigned long keysym);
    void Lend(unsigned keycode, unsigned long keysym);
    void GiveBack(unsigned keycode);

    _XDisplay* display_;
    std::vector<unsigned> spare_;                 // keys the layout leaves empty, for typing
    unsigned keyForKeys_ = 0;                     // one more, for SendKeyEvent's keysyms
    std::map<unsigned, unsigned long> lent_;      // keycode -> keysym it is lent to
    std::map<unsigned long, unsigned> plain_;     // keysym -> its own key (0: none), looked up once
    std::map<unsigned, Clock::time_point> typed_; // keycode -> when it was last typed
};

} // namespace scribo::platform::x11
