#pragma once

#include <functional>
#include <string>

namespace scribo::platform {

// Text and keys committed through the desktop's input-method framework (fcitx5, IBus) to the
// input context that has the focus: the one route that reaches every toolkit in X11 and Wayland
// sessions alike, commits a whole text at once and leaves the clipboard and the keymap alone.
// Every call returns at once; the answer comes later, on the event loop, exactly once.
class InputMethodText {
public:
    enum class Answer {
        Delivered,   // the framework took it for the focused context
        NoFocus,     // a framework runs, but no input context has the focus
        NotSelected, // Scribo's engine runs, but the user has another input method selected
        Refused,     // the framework refused it whole (too long, a key it does not send)
        Unreachable, // no framework with Scribo's half runs
        NoAnswer,    // a framework was asked but did not answer in time
    };
    struct Reply {
        Answer answer = Answer::Unreachable;
        // Which framework answered ("fcitx5", "IBus"), for the log; empty when none did.
        std::string framework;
    };
    using Done = std::function<void(const Reply&)>;

    virtual ~InputMethodText() = default;

    // Whether a text would be delivered now, without sending one.
    virtual void Probe(Done done) = 0;
    // The whole text or nothing.
    virtual void CommitText(const std::string& utf8, Done done) = 0;
    // One of the keys of platform/ImBridge.h (an edit or cursor key, no modifiers).
    virtual void SendKey(int virtualKey, Done done) = 0;
};

} // namespace scribo::platform
