#pragma once

#include "output/ConvertWidth.h"
#include "output/KeyEventQueue.h"
#include "output/TVocalis.h"
#include "platform/ClipboardText.h"
#include "platform/InputMethodText.h"
#include "platform/KeySynthesizer.h"
#include "platform/TextRoute.h"
#include "platform/VirtualKeys.h"

#include <memory>
#include <string>
#include <string_view>

namespace scribo {

// Delivers text and keys to the focused program as if the user had typed them, and has every
// text and edit key spoken. Keys go out with the pauses programs need to see each event, from a
// queue on the event loop, so nothing here ever waits: the call returns at once and the text
// arrives after the texts and keys sent before it.
class TIMESend {
public:
    // Between the events of one key: long enough for slow programs to see the modifiers down.
    static constexpr int kKeyPauseMs = 50;
    // How long a paste may take the target before the clipboard is given to the next text.
    static constexpr int kPasteFetchTimeoutMs = 1000;
    // Longest wait, after keys were lent, for the focused program to show that it fetched the new
    // keymap; then the keys are pressed anyway. Programs show it within milliseconds; the bound
    // is for one that hangs, and leaves room for a desktop under heavy load.
    static constexpr int kKeymapWaitMs = 500;
    // Longest wait, after a batch was pressed, for the focused program to show that it has read
    // the presses; only then are their keys lent again or given back.
    static constexpr int kCatchUpWaitMs = 1000;
    // Lent keys stay lent this long after the last text typed directly: someone writing one
    // character at a time has each typed with one keymap change instead of two (lend and give
    // back), and the characters written again need none. A crash or a kill cannot leave them
    // behind for good: the synthesiser records what it lent, and the next start gives it back.
    static constexpr int kKeyReturnQuietMs = 1000;

    // After a key through the framework, before anything follows it: the toolkit handles the key
    // as an event it queued, a commit as soon as it arrives.
    static constexpr int kInputMethodKeySettleMs = 150;
    // Longest wait for the input-method framework's answer (its own calls time out sooner).
    static constexpr int kInputMethodAnswerMs = 1500;
    // After the framework failed to answer, AUTO leaves it alone this long: a hung framework
    // must not hold every text up.
    static constexpr int kInputMethodRestMs = 10000;

    struct Outside {
        platform::KeySynthesizer& Keys;
        platform::ClipboardText& Clipboard;
        platform::EventLoop& Loop;
        TVocalis::Outside Voice;
        // The framework route; none where no framework can be reached at all.
        platform::InputMethodText* InputMethod = nullptr;
    };

    explicit TIMESend(Outside outside);
    TIMESend(const TIMESend&) = delete;
    TIMESend& operator=(const TIMESend&) = delete;

    // Text in GBK: width conversion, spoken, then typed or pasted by the route.
    void SendText(std::string_view gbk);
    // Key: a virtual-key number (platform/VirtualKeys.h); modifiers: ModShift | ModAlt | ModCtrl.
    void SendKey(int key, int modifiers = 0);
    // One backspace for each character of oldText (not spoken), then SendText(newText).
    void ReplaceLast(std::string_view oldText, std::string_view newText);

    std::string ConvertWidth(std::string_view gbk) const { return scribo::ConvertWidth(gbk, width_); }

    bool EnCharDByte() const { return width_.EnCharDByte; }
    void SetEnCharDByte(bool on) { width_.EnCharDByte = on; }
    bool EnUpperCase() const { return width_.EnUpperCase; }
    void SetEnUpperCase(bool on) { width_.EnUpperCase = on; }
    bool EnLowerCase() const { return width_.EnLowerCase; }
    void SetEnLowerCase(bool on) { width_.EnLowerCase = on; }
    bool NumDByte() const { return width_.NumDByte; }
    void SetNumDByte(bool on) { width_.NumDByte = on; }
    bool SymDByte() const { return width_.SymDByte; }
    void SetSymDByte(bool on) { width_.SymDByte = on; }
    bool VoiceVerify() const { return voice_.Enabled(); }
    void SetVoiceVerify(bool on) { voice_.SetEnabled(on); }

    TextRoute Route() const { return route_; }
    // Logs the route, and where AUTO will send text, when it is set for the first time or changed.
    void SetRoute(TextRoute route);
    // Where text went last (or goes, as far as is known yet): "IM (fcitx5)", "DIRECT", ...
    const std::string& Delivery() const { return delivery_; }

    // Nothing is waiting to go out.
    bool Idle() const { return queue_.Idle(); }
    // Keys are lent for typing and wait for a quiet moment to be given back.
    bool KeysLent() const { return keyReturn_->IsActive(); }

    TVocalis& Voice() { return voice_; }

private:
    void DeliverKey(int key, int modifiers);
    void SynthesizeKey(int key, int modifiers, std::function<bool()> keyWanted = {});
    void Paste(const std::string& utf8);
    void TypeDirectly(const std::string& utf8);
    bool TriesInputMethod() const;
    using Attempt = std::function<void(platform::InputMethodText&, platform::InputMethodText::Done)>;
    void ThroughInputMethod(Attempt attempt, std::function<void()> fallback);
    void TakeInputMethodReply(const platform::InputMethodText::Reply& reply);
    void SendByKeyboard(const std::string& utf8);
    std::string KeyboardDelivery() const;
    void NoteDelivery(const std::string& delivery);
    void ReturnKeysIfQuiet();

    Outside outside_;
    WidthSwitches width_;
    TextRoute route_ = kDefaultTextRoute;
    bool routeSet_ = false;
    std::string delivery_;
    std::int64_t inputMethodRestsUntil_ = 0;
    // Answers of the framework may come after this sender is gone; they check this first.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    TVocalis voice_;
    KeyEventQueue queue_;
    std::unique_ptr<platform::Timer> keyReturn_;
    bool clipboardHeld_ = false;
    std::uint64_t fetchesBeforePaste_ = 0;
};

} // namespace scribo
