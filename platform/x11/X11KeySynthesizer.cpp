#include "platform/x11/X11KeySynthesizer.h"

#include "platform/Exception.h"
#include "platform/Log.h"

#include <algorithm>
#include <array>
#include <set>

// Last: the X11 headers define macros (None, Bool, Status) that clash with names in other headers.
#include <X11/XF86keysym.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace scribo::platform::x11 {
namespace {

constexpr const char* kLog = "keys";

struct VirtualKey {
    int Number;
    KeySym Sym;
};

// Windows virtual-key numbers and the keys they are on an X11 desktop: the edit and cursor keys,
// the modifiers, digits and letters, the keypad operators, function keys and the media keys.
constexpr std::array kVirtualKeys{
    VirtualKey{0x08, XK_BackSpace},
    VirtualKey{0x09, XK_Tab},
    VirtualKey{0x0D, XK_Return},
    VirtualKey{0x10, XK_Shift_L},
    VirtualKey{0x11, XK_Control_L},
    VirtualKey{0x12, XK_Alt_L},
    VirtualKey{0x13, XK_Pause},
    VirtualKey{0x14, XK_Caps_Lock},
    VirtualKey{0x1B, XK_Escape},
    VirtualKey{0x20, XK_space},
    VirtualKey{0x21, XK_Prior},
    VirtualKey{0x22, XK_Next},
    VirtualKey{0x23, XK_End},
    VirtualKey{0x24, XK_Home},
    VirtualKey{0x25, XK_Left},
    VirtualKey{0x26, XK_Up},
    VirtualKey{0x27, XK_Right},
    VirtualKey{0x28, XK_Down},
    VirtualKey{0x2D, XK_Insert},
    VirtualKey{0x2E, XK_Delete},
    VirtualKey{0x5B, XK_Super_L},
    VirtualKey{0x60, XK_KP_0},
    VirtualKey{0x61, XK_KP_1},
    VirtualKey{0x62, XK_KP_2},
    VirtualKey{0x63, XK_KP_3},
    VirtualKey{0x64, XK_KP_4},
    VirtualKey{0x65, XK_KP_5},
    VirtualKey{0x66, XK_KP_6},
    VirtualKey{0x67, XK_KP_7},
    VirtualKey{0x68, XK_KP_8},
    VirtualKey{0x69, XK_KP_9},
    VirtualKey{0x6A, XK_KP_Multiply},
    VirtualKey{0x6B, XK_KP_Add},
    VirtualKey{0x6D, XK_KP_Subtract},
    VirtualKey{0x6E, XK_KP_Decimal},
    VirtualKey{0x6F, XK_KP_Divide},
    VirtualKey{0x70, XK_F1},
    VirtualKey{0x71, XK_F2},
    VirtualKey{0x72, XK_F3},
    VirtualKey{0x73, XK_F4},
    VirtualKey{0x74, XK_F5},
    VirtualKey{0x75, XK_F6},
    VirtualKey{0x76, XK_F7},
    VirtualKey{0x77, XK_F8},
    VirtualKey{0x78, XK_F9},
    VirtualKey{0x79, XK_F10},
    VirtualKey{0x7A, XK_F11},
    VirtualKey{0x7B, XK_F12},
    VirtualKey{0xAD, XF86XK_AudioMute},
    VirtualKey{0xAE, XF86XK_AudioLowerVolume},
    VirtualKey{0xAF, XF86XK_AudioRaiseVolume},
    VirtualKey{0xB0, XF86XK_AudioNext},
    VirtualKey{0xB1, XF86XK_AudioPrev},
    VirtualKey{0xB2, XF86XK_AudioStop},
    VirtualKey{0xB3, XF86XK_AudioPlay},
};

// Columns written for a lent key: the same keysym in both shift levels of both groups, so that
// neither Shift nor a second layout changes what it types.
constexpr int kLentColumns = 4;

} // namespace

X11KeySynthesizer::X11KeySynthesizer() : display_(XOpenDisplay(nullptr)) {
    if (!display_) throw Exception("cannot open the X display for synthesised keys");
    int event, error, major, minor;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        XCloseDisplay(display_);
        throw Exception("the X server lacks the XTEST extension; keys cannot be synthesised");
    }
    int minCode = 0, maxCode = 0, perCode = 0;
    XDisplayKeycodes(display_, &minCode, &maxCode);
    KeySym* map = XGetKeyboardMapping(display_, static_cast<KeyCode>(minCode), maxCode - minCode + 1, &perCode);
    // Keycode 8 stands for "no key" with evdev, and some toolkits drop its events.
    for (int code = std::max(minCode, 9); map && code <= maxCode; ++code) {
        bool empty = true;
        for (int k = 0; k < perCode; ++k) empty = empty && map[(code - minCode) * perCode + k] == NoSymbol;
        if (empty) spare_.push_back(static_cast<unsigned>(code));
    }
    if (map) XFree(map);
    if (!spare_.empty()) {
        keyForKeys_ = spare_.back();
        spare_.pop_back();
    }
    if (spare_.empty()) LogWarning(kLog, "the keyboard layout has no free key; text cannot be typed directly");
}

X11KeySynthesizer::~X11KeySynthesizer() {
    RestoreKeys();
    if (lent_.contains(keyForKeys_)) GiveBack(keyForKeys_);
    XSync(display_, False);
    XCloseDisplay(display_);
}

std::optional<unsigned long> X11KeySynthesizer::KeysymForVirtualKey(int virtualKey) {
    if (virtualKey >= '0' && virtualKey <= '9') return XK_0 + (virtualKey - '0');
    if (virtualKey >= 'A' && virtualKey <= 'Z') return XK_a + (virtualKey - 'A');
    for (const auto& k : kVirtualKeys)
        if (k.Number == virtualKey) return k.Sym;
    return std::nullopt;
}

std::optional<unsigned long> X11KeySynthesizer::KeysymForCharacter(char32_t c) {
    switch (c) {
    case U'\n':
    case U'\r': return XK_Return;
    case U'\t': return XK_Tab;
    case U'\b': return XK_BackSpace;
    default: break;
    }
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c > 0x10FFFF) return std::nullopt;
    if (c < 0x100) return c; // Latin-1 keysyms are the code points themselves
    return 0x01000000UL | c; // every other character has a Unicode keysym
}

bool X11KeySynthesizer::SendKeyEvent(int virtualKey, bool down) {
    const auto sym = KeysymForVirtualKey(virtualKey);
    if (!sym) return false;
    unsigned code = KeycodeFor(*sym);
    if (code == 0) {
        if (keyForKeys_ == 0) return false;
        code = keyForKeys_;
        if (down) Lend(code, *sym);
    }
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
    XFlush(display_);
    return true;
}

std::size_t X11KeySynthesizer::TypingCapacity() const { return spare_.size(); }

std::optional<std::map<char32_t, unsigned>> X11KeySynthesizer::Assign(std::u32string_view characters) const {
    std::map<char32_t, unsigned> keys;
    std::set<unsigned> taken;
    std::vector<char32_t> needKeys;
    for (char32_t c : characters) {
        const auto sym = KeysymForCharacter(c);
        if (!sym || keys.contains(c)) continue;
        for (unsigned code : spare_)
            if (auto lent = lent_.find(code); lent != lent_.end() && lent->second == *sym) keys[c] = code;
        if (keys.contains(c))
            taken.insert(keys[c]);
        else if (std::find(needKeys.begin(), needKeys.end(), c) == needKeys.end())
            needKeys.push_back(c);
    }
    std::vector<unsigned> free;
    for (unsigned code : spare_)
        if (!taken.contains(code)) free.push_back(code);
    auto lastTyped = [&](unsigned code) {
        const auto t = typed_.find(code);
        return t == typed_.end() ? Clock::time_point::min() : t->second;
    };
    std::stable_sort(free.begin(), free.end(), [&](unsigned a, unsigned b) { return lastTyped(a) < lastTyped(b); });
    if (needKeys.size() > free.size()) return std::nullopt;
    for (std::size_t i = 0; i < needKeys.size(); ++i) keys[needKeys[i]] = free[i];
    return keys;
}

bool X11KeySynthesizer::ReadyToType(std::u32string_view characters) const {
    const auto keys = Assign(characters);
    if (!keys) return true; // TypeCharacters will refuse it; waiting does not help
    const auto now = Clock::now();
    for (const auto& [c, code] : *keys) {
        const auto lent = lent_.find(code);
        const bool relent = lent == lent_.end() || lent->second != *KeysymForCharacter(c);
        if (const auto t = typed_.find(code); relent && t != typed_.end() && now - t->second < kReuseGuard)
            return false;
    }
    return true;
}

bool X11KeySynthesizer::TypeCharacters(std::u32string_view characters) {
    const auto keys = Assign(characters);
    if (!keys) return false;
    for (const auto& [c, code] : *keys) Lend(code, *KeysymForCharacter(c));
    for (char32_t c : characters) {
        const auto key = keys->find(c);
        if (key == keys->end()) continue;
        XTestFakeKeyEvent(display_, key->second, True, CurrentTime);
        XTestFakeKeyEvent(display_, key->second, False, CurrentTime);
        typed_[key->second] = Clock::now();
    }
    XSync(display_, False);
    return true;
}

void X11KeySynthesizer::RestoreKeys() {
    for (unsigned code : spare_)
        if (lent_.contains(code)) GiveBack(code);
    XFlush(display_);
}

// The key that gives keysym without any modifier, or 0.
unsigned X11KeySynthesizer::KeycodeFor(unsigned long keysym) {
    if (auto known = plain_.find(keysym); known != plain_.end()) return known->second;
    unsigned code = XKeysymToKeycode(display_, keysym);
    if (code != 0 && XkbKeycodeToKeysym(display_, static_cast<KeyCode>(code), 0, 0) != keysym) code = 0;
    plain_[keysym] = code;
    return code;
}

void X11KeySynthesizer::Lend(unsigned keycode, unsigned long keysym) {
    if (auto lent = lent_.find(keycode); lent != lent_.end() && lent->second == keysym) return;
    KeySym columns[kLentColumns];
    std::fill(std::begin(columns), std::end(columns), keysym);
    XChangeKeyboardMapping(display_, static_cast<int>(keycode), kLentColumns, columns, 1);
    lent_[keycode] = keysym;
}

void X11KeySynthesizer::GiveBack(unsigned keycode) {
    KeySym columns[kLentColumns] = {NoSymbol, NoSymbol, NoSymbol, NoSymbol};
    XChangeKeyboardMapping(display_, static_cast<int>(keycode), kLentColumns, columns, 1);
    lent_.erase(keycode);
}

} // namespace scribo::platform::x11
