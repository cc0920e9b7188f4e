#include "platform/x11/X11KeySynthesizer.h"

#include "platform/x11/X11KeymapWitness.h"

#include "platform/Exception.h"
#include "platform/Log.h"
#include "platform/UserFolders.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include <signal.h>
#include <unistd.h>

// Last: the X11 headers define macros (None, Bool, Status) that clash with names in other headers.
#include <X11/XF86keysym.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlibint.h> // the connection's resource id base and mask, as extensions read them
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// Xlibint.h defines min and max as macros, which would break std::min and std::max.
#undef min
#undef max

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

// Columns written for a key lent without XKB: the same keysym in both shift levels of both
// groups, so that neither Shift nor a second layout changes what it types.
constexpr int kLentColumns = 4;

// The record of lent keys: one file per process and display, "lent-keys-<display>-<pid>", one
// "keycode keysym" line per lent key.
constexpr std::string_view kRecordPrefix = "lent-keys-";

std::string DisplayTag(const char* name) {
    std::string tag = name ? name : "";
    for (char& c : tag)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return tag;
}

std::map<unsigned, unsigned long> ReadRecord(const std::filesystem::path& path) {
    std::map<unsigned, unsigned long> keys;
    std::ifstream in(path);
    unsigned code = 0;
    unsigned long sym = 0;
    while (in >> code >> std::hex >> sym >> std::dec) keys[code] = sym;
    return keys;
}

bool ProcessAlive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

} // namespace

X11KeySynthesizer::X11KeySynthesizer() : display_(XOpenDisplay(nullptr)) {
    if (!display_) throw Exception("cannot open the X display for synthesised keys");
    int event, error, major, minor;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        XCloseDisplay(display_);
        throw Exception("the X server lacks the XTEST extension; keys cannot be synthesised");
    }
    int xkbMajor = XkbMajorVersion, xkbMinor = XkbMinorVersion;
    xkb_ = XkbUseExtension(display_, &xkbMajor, &xkbMinor);
    resourceMask_ = static_cast<std::uint32_t>(display_->resource_mask);
    witness_ = std::make_unique<X11KeymapWitness>(static_cast<std::uint32_t>(display_->resource_base));

    std::string reason;
    if (EnsurePrivateFolder(RuntimeFolder(), &reason))
        record_ = RuntimeFolder() + std::string(kRecordPrefix) + DisplayTag(DisplayString(display_)) + "-" +
                  std::to_string(::getpid());
    else
        LogWarning(kLog, "lent keys are not recorded: " + reason);
    GiveBackKeysOfEndedRuns();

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

// A press may still be on its way to the target: it gets the time it gets between batches to
// read it before its key goes back.
X11KeySynthesizer::~X11KeySynthesizer() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    while (pingOutstanding_ && !TargetCaughtUp() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    KeyChanges back;
    for (const auto& [code, sym] : lent_) back[code] = NoSymbol;
    ChangeKeys(back);
    StopListeningForPongs();
    XSync(display_, False);
    witness_.reset();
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
        if (down && (!lent_.contains(code) || lent_.at(code) != *sym)) ChangeKeys({{code, *sym}});
    }
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
    XFlush(display_);
    return true;
}

std::size_t X11KeySynthesizer::TypingCapacity() const { return spare_.size(); }

// The key each character will be typed with: the one it is lent already, else a key lent to
// nothing, else one lent to a character that this batch does not need.
std::optional<X11KeySynthesizer::KeyChanges> X11KeySynthesizer::Assign(std::u32string_view characters) const {
    std::set<unsigned> kept;
    std::vector<unsigned long> needKeys;
    for (char32_t c : characters) {
        const auto sym = KeysymForCharacter(c);
        if (!sym) continue;
        if (const unsigned code = LentKeyFor(*sym); code != 0)
            kept.insert(code);
        else if (std::find(needKeys.begin(), needKeys.end(), *sym) == needKeys.end())
            needKeys.push_back(*sym);
    }
    std::vector<unsigned> free;
    for (unsigned code : spare_)
        if (!lent_.contains(code)) free.push_back(code);
    for (unsigned code : spare_)
        if (lent_.contains(code) && !kept.contains(code)) free.push_back(code);
    if (needKeys.size() > free.size()) return std::nullopt;
    KeyChanges changes;
    for (std::size_t i = 0; i < needKeys.size(); ++i) changes[free[i]] = needKeys[i];
    return changes;
}

bool X11KeySynthesizer::LendKeys(std::u32string_view characters) {
    TakeEvents();
    const auto changes = Assign(characters);
    if (!changes) return false;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    focusClient_ = focus > PointerRoot ? static_cast<std::uint32_t>(focus & ~resourceMask_) : 0;
    changesBeforeLend_ = changesMade_;
    keymapSeen_ = false;
    lentAt_ = Clock::now();
    ChangeKeys(*changes);
    return true;
}

// Proof is a keymap fetch by the focused client that the server handled after our change. A
// client that looks the keymap up only when it reads a key (Xlib's, a terminal's) gives none
// before the key, and needs none: it is found out by its first fetch coming only after the
// presses, and from then on waited for only briefly.
bool X11KeySynthesizer::TargetHasKeymap() {
    if (changesMade_ == changesBeforeLend_ || keymapSeen_) return true;
    if (!witness_->Available() || focusClient_ == 0) return false;
    witness_->Poll();
    keymapSeen_ = witness_->OwnChanges() >= changesMade_ && witness_->FetchedSinceOwnChange(focusClient_);
    return keymapSeen_ || (lazyClients_.contains(focusClient_) && Clock::now() - lentAt_ >= kLazyClientWait);
}

bool X11KeySynthesizer::TypeCharacters(std::u32string_view characters) {
    bool all = true;
    for (char32_t c : characters) {
        const auto sym = KeysymForCharacter(c);
        const unsigned code = sym ? LentKeyFor(*sym) : 0;
        if (code == 0) {
            all = all && !sym;
            continue;
        }
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
    }
    XSync(display_, False);
    return all;
}

// The window manager's ping: a program answers it when it gets to it, and it gets to it after
// every event sent before, our key presses included. Toolkits translate a key when they read
// it, so the answer means the keys were read with the keymap they were typed for.
void X11KeySynthesizer::AskTargetToCatchUp() {
    TakeEvents();
    pingOutstanding_ = false;
    caughtUp_ = false;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    const unsigned long window = focus > PointerRoot ? PingWindowOf(focus) : 0;
    askedAt_ = Clock::now();
    canAnswer_ = window != 0;
    if (window == 0) return;
    if (!listeningForPongs_) {
        // The answer goes to the root window, to whoever listens for its changes (Qt) or its
        // children's (the toolkits that follow the protocol to the letter).
        XSelectInput(display_, DefaultRootWindow(display_), StructureNotifyMask | SubstructureNotifyMask);
        listeningForPongs_ = true;
    }
    XEvent ping{};
    ping.xclient.type = ClientMessage;
    ping.xclient.window = window;
    ping.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    ping.xclient.format = 32;
    ping.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "_NET_WM_PING", False));
    ping.xclient.data.l[1] = ++pingStamp_;
    ping.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(display_, window, False, NoEventMask, &ping);
    XFlush(display_);
    pingOutstanding_ = true;
}

// A program that cannot answer the ping (a terminal, say) is given a fixed time instead.
bool X11KeySynthesizer::TargetCaughtUp() {
    TakeEvents();
    if (unprovenClient_ != 0) {
        witness_->Poll();
        if (witness_->FetchedSinceOwnChange(unprovenClient_)) {
            lazyClients_.insert(unprovenClient_);
            unprovenClient_ = 0;
        }
    }
    return caughtUp_ || (!canAnswer_ && Clock::now() - askedAt_ >= kUnansweredCatchUp);
}

void X11KeySynthesizer::RestoreKeys() {
    KeyChanges back;
    for (unsigned code : spare_)
        if (lent_.contains(code)) back[code] = NoSymbol;
    ChangeKeys(back);
    StopListeningForPongs();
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

unsigned X11KeySynthesizer::LentKeyFor(unsigned long keysym) const {
    for (unsigned code : spare_)
        if (auto lent = lent_.find(code); lent != lent_.end() && lent->second == keysym) return code;
    return 0;
}

// The record is written before keys are lent and after they are given back, so that it always
// names at least the keys that are lent.
void X11KeySynthesizer::ChangeKeys(const KeyChanges& changes) {
    if (changes.empty()) return;
    for (const auto& [code, sym] : changes)
        if (sym != NoSymbol) lent_[code] = sym;
    WriteRecord();
    if (xkb_) {
        ChangeKeysXkb(changes);
    } else {
        for (const auto& [code, sym] : changes) {
            KeySym columns[kLentColumns];
            std::fill(std::begin(columns), std::end(columns), sym);
            XChangeKeyboardMapping(display_, static_cast<int>(code), kLentColumns, columns, 1);
            ++changesMade_;
        }
    }
    XSync(display_, False);
    for (const auto& [code, sym] : changes)
        if (sym == NoSymbol) lent_.erase(code);
    WriteRecord();
}

// One XKB request for the whole batch, so that every program on the display fetches the keymap
// once per batch, not once per key. It carries the keys from the first changed one to the last;
// those between keep what the server holds for them, read just before.
void X11KeySynthesizer::ChangeKeysXkb(const KeyChanges& changes) {
    const unsigned first = changes.begin()->first;
    const unsigned count = changes.rbegin()->first - first + 1;
    XkbDescPtr xkb = XkbGetMap(display_, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
    if (!xkb) {
        LogError(kLog, "cannot read the keymap; keys not lent");
        return;
    }
    for (const auto& [code, sym] : changes) {
        XkbSymMapPtr key = &xkb->map->key_sym_map[code];
        if (sym == NoSymbol) {
            XkbResizeKeySyms(xkb, static_cast<int>(code), 0);
            key->group_info = 0;
            key->width = 0;
            continue;
        }
        // One group of one level: neither Shift, Caps Lock nor a second layout changes it.
        KeySym* syms = XkbResizeKeySyms(xkb, static_cast<int>(code), 1);
        if (!syms) continue;
        syms[0] = sym;
        std::fill(std::begin(key->kt_index), std::end(key->kt_index), XkbOneLevelIndex);
        key->group_info = XkbSetNumGroups(0, 1);
        key->width = 1;
    }
    XkbMapChangesRec change{};
    change.changed = XkbKeySymsMask;
    change.first_key_sym = static_cast<KeyCode>(first);
    change.num_key_syms = static_cast<unsigned char>(count);
    XkbChangeMap(display_, xkb, &change);
    ++changesMade_;
    XkbFreeKeyboard(xkb, 0, True);
}

void X11KeySynthesizer::WriteRecord() {
    if (record_.empty()) return;
    if (lent_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(record_, ignored);
        return;
    }
    std::ostringstream text;
    for (const auto& [code, sym] : lent_) text << code << ' ' << std::hex << sym << std::dec << '\n';
    // A temporary file and a rename, so that a start reading it never sees half; not flushed to
    // disk, since the keymap it describes does not outlive a power cut either.
    const std::string temporary = record_ + ".new";
    std::ofstream out(temporary, std::ios::trunc);
    out << text.str();
    out.close();
    std::error_code ec;
    if (out.fail() || (std::filesystem::rename(temporary, record_, ec), ec)) {
        LogWarning(kLog, "lent keys not recorded in " + record_);
        std::filesystem::remove(temporary, ec);
    }
}

// Keys that a process lent on this display and did not give back because it was killed or
// crashed. A key is given back only while it still gives what was lent to it: another program
// may have taken it since.
void X11KeySynthesizer::GiveBackKeysOfEndedRuns() {
    if (record_.empty()) return;
    const std::string prefix = std::string(kRecordPrefix) + DisplayTag(DisplayString(display_)) + "-";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(RuntimeFolder(), ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix)) continue;
        const std::string pidText = name.substr(prefix.size());
        if (pidText.empty() || pidText.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(pidText));
        if (pid == ::getpid() || ProcessAlive(pid)) continue;
        KeyChanges back;
        for (const auto& [code, sym] : ReadRecord(entry.path())) {
            int perCode = 0;
            KeySym* map = XGetKeyboardMapping(display_, static_cast<KeyCode>(code), 1, &perCode);
            bool holds = map && perCode > 0 && map[0] == sym;
            for (int k = 0; map && k < perCode; ++k) holds = holds && (map[k] == sym || map[k] == NoSymbol);
            if (map) XFree(map);
            if (holds) back[code] = NoSymbol;
        }
        if (!back.empty()) {
            LogInfo(kLog,
                    "giving back " + std::to_string(back.size()) + " keys that process " + pidText + " left lent");
            ChangeKeys(back);
        }
        std::filesystem::remove(entry.path(), ec);
    }
}

// The window that answers the window manager's ping for the focused window: the focused window
// itself or the nearest ancestor that says it does (toolkits often focus a child).
unsigned long X11KeySynthesizer::PingWindowOf(unsigned long focus) {
    if (auto known = pingWindows_.find(focus); known != pingWindows_.end()) return known->second;
    const Atom ping = XInternAtom(display_, "_NET_WM_PING", False);
    unsigned long answer = 0;
    for (Window window = focus; window != 0 && window != DefaultRootWindow(display_) && answer == 0;) {
        Atom* protocols = nullptr;
        int count = 0;
        if (XGetWMProtocols(display_, window, &protocols, &count)) {
            if (std::find(protocols, protocols + count, ping) != protocols + count) answer = window;
            XFree(protocols);
        }
        Window root = 0, parent = 0, *children = nullptr;
        unsigned childCount = 0;
        if (!XQueryTree(display_, window, &root, &parent, &children, &childCount)) break;
        if (children) XFree(children);
        window = parent;
    }
    pingWindows_[focus] = answer;
    return answer;
}

// Reads the events that came in: the answer to our ping, and whatever else arrives on a
// connection that listens to the root window, which is dropped.
void X11KeySynthesizer::TakeEvents() {
    const Atom protocols = XInternAtom(display_, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display_, "_NET_WM_PING", False);
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == ClientMessage && event.xclient.message_type == protocols &&
            static_cast<Atom>(event.xclient.data.l[0]) == ping && event.xclient.data.l[1] == pingStamp_ &&
            pingOutstanding_) {
            pingOutstanding_ = false;
            caughtUp_ = true;
        }
    }
}

void X11KeySynthesizer::StopListeningForPongs() {
    if (!listeningForPongs_) return;
    XSelectInput(display_, DefaultRootWindow(display_), NoEventMask);
    listeningForPongs_ = false;
    pingOutstanding_ = false;
    TakeEvents();
}

} // namespace scribo::platform::x11
