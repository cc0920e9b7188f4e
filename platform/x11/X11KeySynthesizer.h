#pragma once

#include "platform/KeySynthesizer.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct _XDisplay;

namespace scribo::platform::x11 {

class X11KeymapWitness;

// Keys and text for the focused window through the XTest extension. Virtual-key numbers become
// keysyms by a table; a keysym becomes the key that gives it without modifiers. Where the layout
// has no such key (the keypad digits need Num Lock, a Chinese character has no key at all), a key
// that the layout leaves empty is lent to it: a batch of characters gets its keys in one keymap
// change, and the keys go back when the text is typed.
//
// Lent keys never outlive the process unnoticed: which keys are lent is noted in a file in the
// runtime folder, and a later start on the same display gives back the keys of a process that
// ended without doing so, as long as they still hold what that process lent them.
class X11KeySynthesizer : public KeySynthesizer {
public:
    // Opens its own connection to the display named by $DISPLAY. Throws scribo::Exception when
    // there is no display or it lacks the XTest extension.
    X11KeySynthesizer();
    ~X11KeySynthesizer() override;

    bool SendKeyEvent(int virtualKey, bool down) override;
    std::size_t TypingCapacity() const override;
    bool LendKeys(std::u32string_view characters) override;
    bool TargetHasKeymap() override;
    bool TypeCharacters(std::u32string_view characters) override;
    void AskTargetToCatchUp() override;
    bool TargetCaughtUp() override;
    void RestoreKeys() override;

    // How long a client that fetches the keymap only when it reads a key is given after a change.
    static constexpr std::chrono::milliseconds kLazyClientWait{30};
    // How long a program that cannot answer the window manager's ping is given to read a batch
    // before its keys change again: xterm, the slowest such client measured, needs far less.
    static constexpr std::chrono::milliseconds kUnansweredCatchUp{100};

    // The keysym a virtual-key number stands for; nothing when the table lacks it.
    static std::optional<unsigned long> KeysymForVirtualKey(int virtualKey);
    // The keysym that types one character.
    static std::optional<unsigned long> KeysymForCharacter(char32_t c);

    // Where this process notes the keys it has lent on this display.
    const std::string& LentKeysRecord() const { return record_; }
    // The keymap changes and fetches of every client seen while typing (empty without RECORD).
    X11KeymapWitness& Witness() { return *witness_; }
    // The client that had the focus when keys were last lent (0: none known).
    std::uint32_t FocusClient() const { return focusClient_; }

private:
    using Clock = std::chrono::steady_clock;
    // keycode -> keysym it gives (0: back to nothing)
    using KeyChanges = std::map<unsigned, unsigned long>;

    std::optional<KeyChanges> Assign(std::u32string_view characters) const;
    void ChangeKeys(const KeyChanges& changes);
    void ChangeKeysXkb(const KeyChanges& changes);
    unsigned KeycodeFor(unsigned long keysym);
    unsigned LentKeyFor(unsigned long keysym) const;
    void GiveBackKeysOfEndedRuns();
    void WriteRecord();
    unsigned long PingWindowOf(unsigned long focus);
    void TakeEvents();
    void StopListeningForPongs();

    _XDisplay* display_;
    bool xkb_ = false;
    std::unique_ptr<X11KeymapWitness> witness_;
    std::uint32_t resourceMask_ = 0;
    std::string record_;
    std::vector<unsigned> spare_;                        // keys the layout leaves empty, for typing
    unsigned keyForKeys_ = 0;                            // one more, for SendKeyEvent's keysyms
    std::map<unsigned, unsigned long> lent_;             // keycode -> keysym it is lent to
    std::map<unsigned long, unsigned> plain_;            // keysym -> its own key (0: none), looked up once
    std::uint64_t changesMade_ = 0;                      // keymap change requests sent
    std::uint64_t changesBeforeLend_ = 0;                // changesMade_ before the last LendKeys changed anything
    std::uint32_t focusClient_ = 0;                      // resource base of the focused client at LendKeys
    std::map<unsigned long, unsigned long> pingWindows_; // focus window -> window that answers pings (0: none)
    bool keymapSeen_ = false;                            // the focused client fetched after the last lend
    Clock::time_point lentAt_;
    std::uint32_t unprovenClient_ = 0;    // typed to before it was seen to fetch the keymap
    std::set<std::uint32_t> lazyClients_; // clients that fetch only when they read a key
    Clock::time_point askedAt_;
    bool canAnswer_ = false; // the focused window answers pings
    long pingStamp_ = 0;
    bool pingOutstanding_ = false;
    bool caughtUp_ = false;
    bool listeningForPongs_ = false;
};

} // namespace scribo::platform::x11
