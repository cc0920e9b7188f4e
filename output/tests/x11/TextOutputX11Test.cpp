// Text and keys typed into real programs on a real X server, by either route.

#include "output/TIMESend.h"
#include "testing/OutputFakes.h"
#include "platform/Gbk.h"
#include "platform/ProgramFolder.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/x11/X11ClipboardText.h"
#include "platform/x11/X11KeySynthesizer.h"

#include "testing/XDesktopApp.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <unistd.h>

// Last: the X11 headers define macros (None, Bool, Status) that clash with names in other headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace scribo {
namespace {

using namespace scribo::testing;
namespace fs = std::filesystem;

// With a window manager: it gives the focus to new windows, as on a desktop.
::testing::Environment* const kDesktop =
    ::testing::AddGlobalTestEnvironment(new XDesktopEnvironment<QCoreApplication>(true));

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A program on the desktop; what it says on standard error is of no interest here.
std::unique_ptr<Program> Start(const std::vector<std::string>& args) {
    return std::make_unique<Program>(args.front(), std::vector<std::string>(args.begin() + 1, args.end()), "/dev/null");
}

// The sender over the real keys and clipboard, a folder for the targets' files, the targets.
class OutputDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("scribo-textout-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // Whatever is still going out belongs to this test's target.
        ProcessEventsUntil([&] { return sender_.Idle(); });
        programs_.clear();
        // A browser's helper processes may still write its profile for a moment after it ended.
        ProcessEventsUntil([&] {
            std::error_code error;
            fs::remove_all(folder_, error);
            return !error;
        });
    }

    // Starts the fixture and waits until its field has the focus; the file its text goes to.
    fs::path StartFixture(bool multiline = false) {
        const fs::path out = folder_ / ("field" + std::to_string(programs_.size()));
        std::vector<std::string> args{platform::ProgramFolder() + "textfixture", out.string()};
        if (multiline) args.push_back("--multiline");
        programs_.push_back(Start(args));
        EXPECT_TRUE(ProcessEventsUntil([&] { return fs::exists(out); })) << "the fixture did not come up";
        return out;
    }

    // Waits until the file holds what is expected; what it holds then.
    std::string TextOnceItIs(const fs::path& file, const std::string& expected) {
        ProcessEventsUntil([&] { return ReadFile(file) == expected && sender_.Idle(); });
        return ReadFile(file).value_or("<no file>");
    }

    void SendText(const char* utf8) { sender_.SendText(platform::Utf8ToGbk(utf8)); }

    fs::path folder_;
    std::vector<std::unique_ptr<Program>> programs_;
    platform::qt::QtEventLoop loop_;
    platform::x11::X11KeySynthesizer keys_;
    platform::x11::X11ClipboardText clipboard_;
    FakePoster poster_;
    FakeBell bell_;
    TIMESend sender_{{keys_, clipboard_, loop_, {poster_, loop_, bell_, [] { return false; }, [] { return false; }}}};
};

class TextOutputOnX11 : public OutputDesktop, public ::testing::WithParamInterface<TextRoute> {
protected:
    void SetUp() override {
        OutputDesktop::SetUp();
        sender_.SetRoute(GetParam());
    }
};

TEST_P(TextOutputOnX11, ChineseTextArrives) {
    const auto field = StartFixture();
    SendText("中文");
    EXPECT_EQ(TextOnceItIs(field, "中文"), "中文");
}

TEST_P(TextOutputOnX11, ReplacementTakesBackTheLastCharacters) {
    const auto field = StartFixture();
    SendText("写字");
    sender_.ReplaceLast(platform::Utf8ToGbk("写字"), platform::Utf8ToGbk("汉字"));
    EXPECT_EQ(TextOnceItIs(field, "汉字"), "汉字");
}

TEST_P(TextOutputOnX11, EditAndCursorKeysAct) {
    const auto field = StartFixture(true);
    SendText("abc");
    for (int key : {VK_LEFT, VK_LEFT, VK_DELETE, VK_SPACE, VK_RETURN, VK_RIGHT, VK_UP}) sender_.SendKey(key);
    SendText("z");
    // a|bc → a|c → a |c → "a \n|c" → "a \nc|" → up, to the same column of the first line.
    EXPECT_EQ(TextOnceItIs(field, "az \nc"), "az \nc");
}

TEST_P(TextOutputOnX11, TextsSentBackToBackArriveWholeAndInOrder) {
    const auto field = StartFixture();
    std::string expected;
    for (int i = 1; i <= 10; ++i) {
        const std::string text = "第" + std::to_string(i) + "句。";
        SendText(text.c_str());
        expected += text;
    }
    EXPECT_EQ(TextOnceItIs(field, expected), expected);
}

TEST_P(TextOutputOnX11, TerminalReceivesDirectlyTypedText) {
    if (GetParam() != TextRoute::Direct) GTEST_SKIP() << "terminals take Ctrl+V as a control character";
    const fs::path ready = folder_ / "ready", out = folder_ / "line";
    setenv("LC_ALL", "C.UTF-8", 1);
    programs_.push_back(
        Start({"xterm", "-u8", "-e", "sh", "-c", "echo > \"$0\"; IFS= read -r line; printf %s \"$line\" > \"$1\"",
               ready.string(), out.string()}));
    ASSERT_TRUE(ProcessEventsUntil([&] { return fs::exists(ready); })) << "xterm did not come up";
    ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(300)); // the window manager hands it the focus
    SendText("中文 ok");
    sender_.SendKey(VK_RETURN);
    EXPECT_EQ(TextOnceItIs(out, "中文 ok"), "中文 ok");
}

TEST_P(TextOutputOnX11, ClipboardRouteLeavesTheTextOnTheClipboard) {
    const auto field = StartFixture();
    SendText("剪贴");
    TextOnceItIs(field, "剪贴");
    EXPECT_EQ(clipboard_.Owned(), GetParam() == TextRoute::Clipboard);
}

TEST_P(TextOutputOnX11, KeypadAndDigitKeysTypeTheirCharacters) {
    if (GetParam() != TextRoute::Direct) GTEST_SKIP() << "keys take the same way on both routes";
    const auto field = StartFixture();
    // The keypad's digits and decimal point sit on the second level of their keys (Num Lock):
    // they must come out as themselves, not as cursor keys.
    for (int key : {0x61, 0x6E, 0x65, 0x6B, 0x6D, 0x6A, 0x6F, 0x37}) sender_.SendKey(key);
    EXPECT_EQ(TextOnceItIs(field, "1.5+-*/7"), "1.5+-*/7");
}

// 40 different characters: more than one batch of keys on any keyboard layout.
constexpr const char* kFortyDifferent =
    "春眠不觉晓处闻啼鸟夜来风雨声花落知多少白日依山尽黄河入海流欲穷千里目更上一层楼高";

// 200 characters of ordinary text: repeated characters, punctuation, Latin letters and digits.
std::string OrdinaryText() {
    const std::string sentence = "今天天气很好，我们去公园散步。Scribo 2024 写字很快！";
    std::string text;
    while (platform::CharCount(platform::Utf8ToGbk(text + sentence)) <= 200) text += sentence;
    const std::string gbk = platform::Utf8ToGbk(text + sentence);
    std::size_t bytes = 0;
    for (int n = 0; n < 200; ++n) bytes += platform::CharLength(gbk, bytes);
    return platform::GbkToUtf8(gbk.substr(0, bytes));
}

// The programs that read typed keys in their own ways: Qt, GTK and a terminal (Xlib).
enum class Target { Qt, Gtk, Terminal };

class DirectTypingInto : public OutputDesktop, public ::testing::WithParamInterface<Target> {
protected:
    void SetUp() override {
        OutputDesktop::SetUp();
        sender_.SetRoute(TextRoute::Direct);
    }

    // Starts the target; the file its text arrives in, or nothing when it cannot run here.
    std::optional<fs::path> StartTarget(Target target) {
        if (target == Target::Qt) return StartFixture();
        if (target == Target::Gtk) {
            const std::string gtk = platform::ProgramFolder() + "gtkfixture";
            if (!fs::exists(gtk)) return std::nullopt;
            // GTK's own key handling, not an input method's that may be installed here.
            setenv("GTK_IM_MODULE", "gtk-im-context-simple", 1);
            setenv("NO_AT_BRIDGE", "1", 1);
            const fs::path out = folder_ / "gtkfield";
            programs_.push_back(Start({gtk, out.string()}));
            EXPECT_TRUE(ProcessEventsUntil([&] { return fs::exists(out); })) << "the GTK fixture did not come up";
            return out;
        }
        const fs::path ready = folder_ / "ready", out = folder_ / "line";
        setenv("LC_ALL", "C.UTF-8", 1);
        programs_.push_back(
            Start({"xterm", "-u8", "-e", "sh", "-c", "echo > \"$0\"; IFS= read -r line; printf %s \"$line\" > \"$1\"",
                   ready.string(), out.string()}));
        EXPECT_TRUE(ProcessEventsUntil([&] { return fs::exists(ready); })) << "xterm did not come up";
        ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(300)); // the focus
        return out;
    }
};

TEST_P(DirectTypingInto, ManyDifferentCharactersThenOrdinaryTextArriveWholeAndInOrder) {
    const Target target = GetParam();
    const auto field = StartTarget(target);
    if (!field) GTEST_SKIP() << "the GTK fixture was not built (no GTK 3 development files)";
    const std::string expected = std::string(kFortyDifferent) + OrdinaryText();
    SendText(kFortyDifferent);
    SendText(OrdinaryText().c_str());
    if (target == Target::Terminal) {
        sender_.SendKey(VK_RETURN);
        ProcessEventsUntil([&] { return fs::exists(*field) && sender_.Idle(); }, std::chrono::seconds(20));
    }
    EXPECT_EQ(TextOnceItIs(*field, expected), expected);
}

std::string TargetName(const ::testing::TestParamInfo<Target>& target) {
    switch (target.param) {
    case Target::Qt: return "Qt";
    case Target::Gtk: return "Gtk";
    case Target::Terminal: return "Terminal";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Targets, DirectTypingInto, ::testing::Values(Target::Qt, Target::Gtk, Target::Terminal),
                         TargetName);

// A UTF-8 property of the active window (its title, say); empty when there is none.
std::string ActiveWindowName() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return {};
    auto property = [&](Window window, const char* name, Atom type) {
        Atom actual;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        std::string value;
        if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1 << 16, False, type, &actual,
                               &format, &count, &after, &data) == Success &&
            data) {
            // Xlib hands 32-bit items as longs.
            const std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
            value.assign(reinterpret_cast<char*>(data), count * unit);
            XFree(data);
        }
        return value;
    };
    std::string name;
    const std::string active = property(DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    if (active.size() >= sizeof(long)) {
        const Window window = static_cast<Window>(*reinterpret_cast<const long*>(active.data()));
        name = property(window, "_NET_WM_NAME", XInternAtom(display, "UTF8_STRING", False));
    }
    XCloseDisplay(display);
    return name;
}

std::optional<std::string> FindBrowser() {
    for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
        if (fs::exists(path)) return path;
    return std::nullopt;
}

class DirectTypingIntoBrowser : public OutputDesktop {
protected:
    void SetUp() override {
        OutputDesktop::SetUp();
        sender_.SetRoute(TextRoute::Direct);
    }
};

// The browser fetches the keymap on its own time, after the change that it is told of: it was the
// client that lost characters when keys were pressed right after they were lent.
TEST_F(DirectTypingIntoBrowser, TextareaReceivesManyDifferentCharactersWhole) {
    const auto browser = FindBrowser();
    if (!browser) GTEST_SKIP() << "chromium is not installed here, so the browser case is not tried";
    const fs::path page = folder_ / "page.html";
    std::ofstream(page) << "<!doctype html><meta charset=utf-8><title>ready</title>"
                           "<textarea id=t autofocus></textarea><script>const t = document.getElementById('t');"
                           "t.addEventListener('input', () => { document.title = 'T:' + t.value; });"
                           "setInterval(() => { if (document.activeElement !== t) t.focus(); }, 100);</script>";
    programs_.push_back(
        Start({*browser, "--no-sandbox", "--disable-gpu", "--no-first-run",
               "--user-data-dir=" + (folder_ / "profile").string(), "--new-window", "file://" + page.string()}));
    ASSERT_TRUE(ProcessEventsUntil([] { return ActiveWindowName().starts_with("ready"); }, std::chrono::seconds(60)))
        << "chromium did not show the page";
    ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(500)); // the textarea takes the focus

    SendText(kFortyDifferent);
    const std::string expected = std::string("T:") + kFortyDifferent;
    ProcessEventsUntil([&] { return ActiveWindowName().starts_with(expected) && sender_.Idle(); },
                       std::chrono::seconds(20));
    EXPECT_EQ(ActiveWindowName().substr(0, expected.size()), expected);
}

// The whole keymap as the core protocol shows it, as `xmodmap -pke` prints it.
std::vector<KeySym> Keymap() {
    Display* display = XOpenDisplay(nullptr);
    int minCode = 0, maxCode = 0, perCode = 0;
    XDisplayKeycodes(display, &minCode, &maxCode);
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(minCode), maxCode - minCode + 1, &perCode);
    std::vector<KeySym> keymap(map, map + (maxCode - minCode + 1) * perCode);
    XFree(map);
    XCloseDisplay(display);
    return keymap;
}

class LentKeys : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) runtime_ = runtime;
        const fs::path folder = fs::temp_directory_path() / ("scribo-lentkeys-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        folder_ = folder;
    }
    void TearDown() override {
        if (runtime_)
            setenv("XDG_RUNTIME_DIR", runtime_->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        fs::remove_all(folder_);
    }

    // Starts the lender and stops it (SIGSTOP) while it holds keys; nothing when it never did.
    std::unique_ptr<Program> LenderStoppedHoldingKeys(const std::vector<KeySym>& clean) {
        auto lender = std::make_unique<Program>(KEYLENDER_PATH, std::vector<std::string>{kFortyDifferent}, "/dev/null",
                                                Program::Quiet::Yes);
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (!ProcessEventsUntil([&] { return Keymap() != clean; })) return nullptr;
            lender->Signal(SIGSTOP);
            if (Keymap() != clean) return lender;
            lender->Signal(SIGCONT);
        }
        return nullptr;
    }

    std::optional<std::string> runtime_;
    fs::path folder_;
};

TEST_F(LentKeys, AreGivenBackOnTerminationAndByTheNextStartAfterAKill) {
    const std::vector<KeySym> clean = Keymap();

    auto lender = LenderStoppedHoldingKeys(clean);
    ASSERT_TRUE(lender) << "the lender never held keys";
    lender->Signal(SIGTERM);
    lender->Signal(SIGCONT);
    EXPECT_EQ(lender->WaitForExit(std::chrono::seconds(10)), 0);
    EXPECT_TRUE(Keymap() == clean) << "kill -TERM left keys lent";

    lender = LenderStoppedHoldingKeys(clean);
    ASSERT_TRUE(lender) << "the lender never held keys";
    lender->Signal(SIGKILL);
    lender->WaitForExit(std::chrono::seconds(10));
    ASSERT_FALSE(Keymap() == clean) << "a killed lender gives nothing back";
    platform::x11::X11KeySynthesizer nextStart;
    EXPECT_TRUE(Keymap() == clean) << "the next start did not give back the keys a killed run left lent";
}

TEST(VirtualKeyTable, EveryKeyTheProgramSendsHasAKeysym) {
    // Edit and cursor keys, modifiers, the function-key actions (digits, keypad operators, the
    // letters sent with Ctrl or Alt, media play).
    std::vector<int> keys{0x08, 0x0D, 0x10, 0x11, 0x12, 0x20, 0x25, 0x26, 0x27, 0x28,
                          0x2E, 0x6A, 0x6B, 0x6D, 0x6E, 0x6F, 0xB3, 'P',  'S',  'V'};
    for (int digit = '0'; digit <= '9'; ++digit) keys.push_back(digit);
    for (int key : keys) EXPECT_TRUE(platform::x11::X11KeySynthesizer::KeysymForVirtualKey(key)) << key;
    EXPECT_FALSE(platform::x11::X11KeySynthesizer::KeysymForVirtualKey(0xFF));
}

// What another program gets when it asks for the clipboard in one form.
struct Fetched {
    std::string type;
    std::string bytes;
};

Fetched FetchClipboard(Display* display, const char* target) {
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom property = XInternAtom(display, "FETCHED", False);
    XConvertSelection(display, XInternAtom(display, "CLIPBOARD", False), XInternAtom(display, target, False), property,
                      window, CurrentTime);
    XFlush(display);
    XEvent event{};
    Fetched fetched;
    if (ProcessEventsUntil([&] { return XCheckTypedWindowEvent(display, window, SelectionNotify, &event); }) &&
        event.xselection.property != None) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, window, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count, &after,
                           &data);
        char* name = XGetAtomName(display, type);
        fetched.type = name;
        XFree(name);
        const std::size_t unit =
            format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8); // Xlib hands 32-bit items as longs
        fetched.bytes.assign(reinterpret_cast<char*>(data), count * unit);
        XFree(data);
    }
    XDestroyWindow(display, window);
    return fetched;
}

TEST(ClipboardOnX11, ServesTheTextInEveryFormAndCountsOnlyFetchesOfText) {
    platform::x11::X11ClipboardText clipboard;
    Display* other = XOpenDisplay(nullptr);
    ASSERT_TRUE(other);
    ASSERT_TRUE(clipboard.SetText("中文 ok"));

    const auto targets = FetchClipboard(other, "TARGETS");
    EXPECT_EQ(targets.type, "ATOM");
    EXPECT_EQ(targets.bytes.size() / sizeof(long), 8u);
    EXPECT_EQ(clipboard.TextFetches(), 0u);

    EXPECT_EQ(FetchClipboard(other, "UTF8_STRING").bytes, "中文 ok");
    EXPECT_EQ(FetchClipboard(other, "text/plain;charset=utf-8").bytes, "中文 ok");
    EXPECT_EQ(FetchClipboard(other, "STRING").bytes, "?? ok");
    const auto compound = FetchClipboard(other, "COMPOUND_TEXT");
    EXPECT_EQ(compound.type, "COMPOUND_TEXT");
    XTextProperty property{reinterpret_cast<unsigned char*>(const_cast<char*>(compound.bytes.data())),
                           XInternAtom(other, "COMPOUND_TEXT", False), 8, compound.bytes.size()};
    char** list = nullptr;
    int count = 0;
    ASSERT_GE(Xutf8TextPropertyToTextList(other, &property, &list, &count), Success);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(list[0], "中文 ok");
    XFreeStringList(list);
    EXPECT_EQ(clipboard.TextFetches(), 4u);

    // Another program takes the clipboard: it is no longer ours to serve.
    const Window thief = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(other, XInternAtom(other, "CLIPBOARD", False), thief, CurrentTime);
    XSync(other, False);
    EXPECT_TRUE(ProcessEventsUntil([&] { return !clipboard.Owned(); }));
    XCloseDisplay(other);
}

INSTANTIATE_TEST_SUITE_P(Routes, TextOutputOnX11, ::testing::Values(TextRoute::Direct, TextRoute::Clipboard),
                         [](const auto& route) { return std::string(TextRouteName(route.param)); });

} // namespace
} // namespace scribo
