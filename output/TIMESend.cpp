#include "output/TIMESend.h"

#include "platform/Gbk.h"
#include "platform/ImBridge.h"
#include "platform/Log.h"
#include "platform/Utf8.h"

#include <array>
#include <optional>
#include <set>

namespace scribo {
namespace {

constexpr const char* kLog = "output";

// Modifiers in the order they are pressed; released the other way round.
struct Modifier {
    int Bit;
    int VirtualKey;
};
constexpr std::array<Modifier, 3> kModifiers{{{ModCtrl, VK_CONTROL}, {ModShift, VK_SHIFT}, {ModAlt, VK_MENU}}};

// The edit keys that are spoken, with their names.
struct SpokenKey {
    int VirtualKey;
    std::string_view NameUtf8;
};
constexpr std::array<SpokenKey, 4> kSpokenKeys{
    {{VK_BACK, "退格"}, {VK_RETURN, "回车"}, {VK_SPACE, "空格"}, {VK_DELETE, "删除"}}};

// An ellipsis on its own is the half of the Chinese one, which takes two.
const std::string& Ellipsis() {
    static const std::string gbk = platform::Utf8ToGbk("…");
    return gbk;
}

// Cuts text into runs of at most capacity different characters, in order.
std::vector<std::u32string> Batches(const std::u32string& text, std::size_t capacity) {
    std::vector<std::u32string> batches;
    std::set<char32_t> distinct;
    for (char32_t c : text) {
        if (batches.empty() || (!distinct.contains(c) && distinct.size() == capacity)) {
            batches.emplace_back();
            distinct.clear();
        }
        distinct.insert(c);
        batches.back() += c;
    }
    return batches;
}

} // namespace

TIMESend::TIMESend(Outside outside)
    : outside_(std::move(outside)), voice_(outside_.Voice), queue_(outside_.Loop),
      keyReturn_(outside_.Loop.CreateTimer()) {
    keyReturn_->SetHandler([this] { ReturnKeysIfQuiet(); });
}

// Keys are given back only between texts: one still going out needs them, and re-arms the timer
// when it is done.
void TIMESend::ReturnKeysIfQuiet() {
    if (!queue_.Idle()) return keyReturn_->Start(kKeyReturnQuietMs);
    keyReturn_->Stop();
    outside_.Keys.RestoreKeys();
}

void TIMESend::SendText(std::string_view gbk) {
    std::string text = ConvertWidth(gbk);
    voice_.Speak(text);
    if (text == Ellipsis()) text += Ellipsis();
    if (text.empty()) return;
    const std::string utf8 = platform::GbkToUtf8(text);
    if (!TriesInputMethod()) return SendByKeyboard(utf8);
    ThroughInputMethod([utf8](platform::InputMethodText& im, auto done) { im.CommitText(utf8, std::move(done)); },
                       [this, utf8] {
                           if (route_ == TextRoute::Auto)
                               SendByKeyboard(utf8);
                           else
                               platform::LogError(kLog, "the input-method framework did not take the text; it is lost");
                       });
}

void TIMESend::SendKey(int key, int modifiers) {
    for (const auto& spoken : kSpokenKeys)
        if (spoken.VirtualKey == key) voice_.Speak(platform::Utf8ToGbk(spoken.NameUtf8));
    DeliverKey(key, modifiers);
}

void TIMESend::ReplaceLast(std::string_view oldText, std::string_view newText) {
    for (std::size_t n = platform::CharCount(oldText); n > 0; --n) DeliverKey(VK_BACK, 0);
    SendText(newText);
}

void TIMESend::SetRoute(TextRoute route) {
    if (routeSet_ && route == route_) return;
    route_ = route;
    routeSet_ = true;
    platform::LogInfo(kLog, "text route " + std::string(TextRouteName(route)));
    if (!TriesInputMethod()) return NoteDelivery(KeyboardDelivery());
    outside_.InputMethod->Probe([this, alive = std::weak_ptr<bool>(alive_)](const auto& reply) {
        if (alive.expired()) return;
        if (reply.answer == platform::InputMethodText::Answer::Delivered)
            NoteDelivery("IM (" + reply.framework + ")");
        else
            TakeInputMethodReply(reply);
    });
}

// The keys the framework sends go through it, like the text, so that they stay in order with it;
// keys with modifiers and other keys are synthesised.
void TIMESend::DeliverKey(int key, int modifiers) {
    if (modifiers != 0 || platform::imbridge::KeyName(key).empty() || !TriesInputMethod())
        return SynthesizeKey(key, modifiers);
    ThroughInputMethod([key](platform::InputMethodText& im, auto done) { im.SendKey(key, std::move(done)); },
                       [this, key] { SynthesizeKey(key, 0); });
    // Toolkits queue a key from the framework as an event of their own but take a commit at once:
    // a text committed right behind the key would overtake it.
    queue_.AddPause(kInputMethodKeySettleMs);
}

bool TIMESend::TriesInputMethod() const {
    if (!outside_.InputMethod) return false;
    if (route_ == TextRoute::Im) return true;
    return route_ == TextRoute::Auto && outside_.Loop.NowMs() >= inputMethodRestsUntil_;
}

// Asks the framework in the queue's turn and holds the queue until it answers; fallback runs in
// the same place of the queue when it did not deliver, so nothing sent later overtakes it.
void TIMESend::ThroughInputMethod(Attempt attempt, std::function<void()> fallback) {
    using Reply = platform::InputMethodText::Reply;
    auto reply = std::make_shared<std::optional<Reply>>();
    queue_.Add([this, attempt = std::move(attempt), reply] {
        attempt(*outside_.InputMethod, [reply](const Reply& r) { *reply = r; });
    });
    queue_.AddWait([reply] { return reply->has_value(); }, kInputMethodAnswerMs);
    queue_.AddExpanding([this, reply, fallback = std::move(fallback)] {
        const Reply r = reply->value_or(Reply{platform::InputMethodText::Answer::NoAnswer, {}});
        if (r.answer == platform::InputMethodText::Answer::Delivered) return NoteDelivery("IM (" + r.framework + ")");
        TakeInputMethodReply(r);
        fallback();
    });
}

// Notes why the framework did not deliver; one that does not answer is left alone for a while.
void TIMESend::TakeInputMethodReply(const platform::InputMethodText::Reply& reply) {
    using Answer = platform::InputMethodText::Answer;
    std::string why;
    switch (reply.answer) {
    case Answer::Delivered: return;
    case Answer::NoFocus: why = reply.framework + ": no focused input context"; break;
    case Answer::NotSelected: why = reply.framework + ": Scribo's engine is not the selected input method"; break;
    case Answer::Refused: why = reply.framework + ": refused"; break;
    case Answer::Unreachable: why = "no input-method framework with Scribo's module"; break;
    case Answer::NoAnswer:
        why = "the input-method framework does not answer";
        inputMethodRestsUntil_ = outside_.Loop.NowMs() + kInputMethodRestMs;
        break;
    }
    NoteDelivery((route_ == TextRoute::Auto ? KeyboardDelivery() : std::string("nowhere")) + " (" + why + ")");
}

// Without the framework: the route's own way, and for AUTO direct typing where there are keys.
void TIMESend::SendByKeyboard(const std::string& utf8) {
    if (route_ != TextRoute::Clipboard && outside_.Keys.TypingCapacity() > 0)
        TypeDirectly(utf8);
    else if (route_ == TextRoute::Clipboard || route_ == TextRoute::Direct)
        Paste(utf8);
    else
        platform::LogError(kLog, "no route reaches the focused program; the text is lost");
}

std::string TIMESend::KeyboardDelivery() const {
    if (route_ != TextRoute::Clipboard && outside_.Keys.TypingCapacity() > 0) return "DIRECT";
    if (route_ == TextRoute::Clipboard || route_ == TextRoute::Direct) return "CLIPBOARD";
    return "nowhere";
}

// Logged once for each change, not for every text.
void TIMESend::NoteDelivery(const std::string& delivery) {
    if (delivery == delivery_) return;
    delivery_ = delivery;
    platform::LogInfo(kLog, "text goes " + delivery);
}

// keyWanted, when given, is asked just before the key itself goes down; the key is left out
// (the modifiers still go down and up) when it says no.
void TIMESend::SynthesizeKey(int key, int modifiers, std::function<bool()> keyWanted) {
    auto& keys = outside_.Keys;
    for (const auto& m : kModifiers)
        if (modifiers & m.Bit) queue_.Add([&keys, vk = m.VirtualKey] { keys.SendKeyEvent(vk, true); });
    queue_.AddPause(kKeyPauseMs);
    auto pressed = std::make_shared<bool>(false);
    queue_.Add([&keys, key, keyWanted, pressed] {
        *pressed = !keyWanted || keyWanted();
        if (*pressed && !keys.SendKeyEvent(key, true))
            platform::LogWarning(kLog, "no key on this desktop for virtual key " + std::to_string(key));
    });
    queue_.AddPause(kKeyPauseMs);
    queue_.Add([&keys, key, pressed] {
        if (*pressed) keys.SendKeyEvent(key, false);
    });
    queue_.AddPause(kKeyPauseMs);
    for (auto m = kModifiers.rbegin(); m != kModifiers.rend(); ++m)
        if (modifiers & m->Bit) queue_.Add([&keys, vk = m->VirtualKey] { keys.SendKeyEvent(vk, false); });
}

// The clipboard is served on request: the text must stay ours until the target has fetched it,
// so the next text waits for that fetch (or for the timeout, when the target pastes nothing).
void TIMESend::Paste(const std::string& utf8) {
    queue_.Add([this, utf8] {
        clipboardHeld_ = outside_.Clipboard.SetText(utf8);
        if (!clipboardHeld_) platform::LogError(kLog, "cannot take the clipboard; text not pasted");
    });
    // Counted from the moment V goes down: a clipboard manager that copies every new text at
    // once must not be taken for the target.
    SynthesizeKey(VK_V, ModCtrl, [this] {
        fetchesBeforePaste_ = outside_.Clipboard.TextFetches();
        return clipboardHeld_;
    });
    queue_.AddWait([this] { return !clipboardHeld_ || outside_.Clipboard.TextFetches() > fetchesBeforePaste_; },
                   kPasteFetchTimeoutMs);
}

// Batch by batch: the keys are lent, the target gets the keymap, the keys are pressed, and the
// target reads them before their keys change again. The keys go back once no text has come for
// a moment, so that the next text can reuse them.
void TIMESend::TypeDirectly(const std::string& utf8) {
    auto& keys = outside_.Keys;
    for (auto& batch : Batches(platform::DecodeUtf8(utf8), keys.TypingCapacity())) {
        queue_.Add([&keys, batch] {
            if (!keys.LendKeys(batch)) platform::LogError(kLog, "no keys to lend for typing text directly");
        });
        queue_.AddWait([&keys] { return keys.TargetHasKeymap(); }, kKeymapWaitMs);
        queue_.Add([&keys, batch = std::move(batch)] {
            if (!keys.TypeCharacters(batch)) platform::LogError(kLog, "typing text directly failed");
            keys.AskTargetToCatchUp();
        });
        queue_.AddWait([&keys] { return keys.TargetCaughtUp(); }, kCatchUpWaitMs);
    }
    queue_.Add([this] { keyReturn_->Start(kKeyReturnQuietMs); });
}

} // namespace scribo
