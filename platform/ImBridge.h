#pragma once

#include "platform/VirtualKeys.h"

#include <array>
#include <cstddef>
#include <string_view>

// How Scribo reaches its halves inside the desktop's input-method frameworks (the fcitx5 module,
// the IBus engine): D-Bus calls on the user's session bus, which only the user's own processes
// can join; each half checks the caller's user again. One file for both ends, so the names, the
// answers and the limits are written once.
namespace scribo::platform::imbridge {

// The fcitx5 module lives inside fcitx5 and answers under fcitx5's own bus name: when fcitx5 is
// gone, so is the name, and a call fails at once instead of waiting.
inline constexpr const char* kFcitx5Service = "org.fcitx.Fcitx5";
// The IBus engine is a program of its own, which IBus starts and ends; it owns this name on the
// session bus while it runs, so here too a call to an engine that is gone fails at once.
inline constexpr const char* kIBusService = "org.scribo.IBusEngine";
inline constexpr const char* kObjectPath = "/org/scribo/TextInput";
inline constexpr const char* kInterface = "org.scribo.TextInput1";

// CommitText(s text) -> s answer: commits the whole text to the focused input context.
inline constexpr const char* kCommitText = "CommitText";
// SendKey(s keysym name) -> s answer: one key of kKeys, pressed and released, to that context.
inline constexpr const char* kSendKey = "SendKey";
// State() -> s answer: kDone while a context has the focus, else kNoFocus; commits nothing.
inline constexpr const char* kState = "State";

inline constexpr std::string_view kDone = "done";
inline constexpr std::string_view kNoFocus = "no focused input context";
inline constexpr std::string_view kTooLong = "text too long";
inline constexpr std::string_view kUnknownKey = "key not sent by this route";
inline constexpr std::string_view kNotAllowed = "caller is another user";
// The IBus engine runs, but the user has another input method selected.
inline constexpr std::string_view kNotSelected = "engine not selected";

// Longest text committed at once, in UTF-8 bytes. A handwritten phrase is a few dozen bytes; a
// longer text is refused whole, never cut, so the caller can take another route with all of it.
inline constexpr std::size_t kMaxTextBytes = 4096;

// The keys the frameworks send, by the X keysym names both fcitx5 and IBus read.
struct BridgeKey {
    int VirtualKey;
    std::string_view Name;
};
inline constexpr std::array<BridgeKey, 12> kKeys{{{VK_BACK, "BackSpace"},
                                                  {VK_DELETE, "Delete"},
                                                  {VK_RETURN, "Return"},
                                                  {VK_SPACE, "space"},
                                                  {VK_TAB, "Tab"},
                                                  {VK_ESCAPE, "Escape"},
                                                  {VK_LEFT, "Left"},
                                                  {VK_UP, "Up"},
                                                  {VK_RIGHT, "Right"},
                                                  {VK_DOWN, "Down"},
                                                  {VK_HOME, "Home"},
                                                  {VK_END, "End"}}};

// The keysym name of a key the bridge sends; empty for any other key.
constexpr std::string_view KeyName(int virtualKey) {
    for (const auto& key : kKeys)
        if (key.VirtualKey == virtualKey) return key.Name;
    return {};
}

constexpr bool IsBridgeKeyName(std::string_view name) {
    for (const auto& key : kKeys)
        if (key.Name == name) return true;
    return false;
}

} // namespace scribo::platform::imbridge
