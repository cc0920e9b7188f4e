// Text and keys through the fcitx5 module and the IBus engine into real programs of two toolkits,
// on a private X desktop with a session bus of the test's own: what arrives, in how many changes,
// and where text goes when the framework is missing, dies, refuses or has another input method
// selected.

#include "testing/ProgramOnPath.h"
#include "output/TIMESend.h"
#include "platform/Gbk.h"
#include "platform/ImBridge.h"
#include "platform/ProgramFolder.h"
#include "platform/dbus/DBusInputMethodText.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/x11/X11ClipboardText.h"
#include "platform/x11/X11KeySynthesizer.h"
#include "testing/OutputFakes.h"
#include "testing/XDesktopApp.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <unistd.h>

namespace scribo {
namespace {

using scribo::testing::OnPath;

using namespace scribo::testing;
namespace fs = std::filesystem;
using Answer = platform::InputMethodText::Answer;

auto* const kDesktop = new XDesktopEnvironment<QCoreApplication>(true);
::testing::Environment* const kDesktopRegistered = ::testing::AddGlobalTestEnvironment(kDesktop);

std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A session bus for the whole test program (Qt keeps its first session-bus connection for the
// life of the process). It lets every user in, so that the module's own check of the caller is
// all that keeps another user's process out.
class SessionBusEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!OnPath("dbus-daemon")) return;
        folder_ = fs::temp_directory_path() / ("scribo-imbus-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        const fs::path socket = folder_ / "bus";
        std::ofstream(folder_ / "bus.conf")
            << "<busconfig><type>session</type><listen>unix:path=" << socket.string()
            << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
               "<allow user=\"*\"/><allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
               "<allow own=\"*\"/>"
               "</policy></busconfig>\n";
        daemon_ = std::make_unique<Program>(
            "dbus-daemon", std::vector<std::string>{"--config-file=" + (folder_ / "bus.conf").string(), "--nofork"}, "",
            Program::Quiet::Yes);
        if (WaitFor([&] { return fs::exists(socket); })) {
            address_ = "unix:path=" + socket.string();
            ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
        }
    }
    void TearDown() override {
        daemon_.reset();
        if (!folder_.empty()) fs::remove_all(folder_);
    }
    const std::string& Address() const { return address_; }

private:
    fs::path folder_;
    std::unique_ptr<Program> daemon_;
    std::string address_;
};
auto* const kBus = new SessionBusEnvironment;
::testing::Environment* const kBusRegistered = ::testing::AddGlobalTestEnvironment(kBus);

#ifdef SCRIBO_IBUS_ENGINE
constexpr const char* kScriboEngine = SCRIBO_IBUS_ENGINE;
#else
constexpr const char* kScriboEngine = "";
#endif

enum class Toolkit { Qt, Gtk };
enum class Framework { Fcitx5, IBus };

struct Target {
    Framework framework;
    Toolkit toolkit;
};

std::string FrameworkName(Framework framework) { return framework == Framework::Fcitx5 ? "Fcitx5" : "IBus"; }

std::string FrameworkParamName(const ::testing::TestParamInfo<Framework>& info) { return FrameworkName(info.param); }

std::string TargetName(const ::testing::TestParamInfo<Target>& info) {
    return FrameworkName(info.param.framework) + (info.param.toolkit == Toolkit::Qt ? "Qt" : "Gtk");
}

class ImRoute : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("scribo-imroute-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        if (kBus->Address().empty()) GTEST_SKIP() << "dbus-daemon is not installed: no session bus to test on";
        sender_.SetRoute(TextRoute::Auto);
    }
    void TearDown() override {
        ProcessEventsUntil([&] { return sender_.Idle(); });
        programs_.clear();
        fcitx5_.reset();
        ibus_.reset();
        fs::remove_all(folder_);
    }

    // fcitx5 with the module of this build, its configuration in the test's folder; skips the test
    // when there is no fcitx5 or no module.
    void StartFcitx5() {
#ifdef SCRIBO_FCITX5_ADDON_DIRS
        if (!OnPath("fcitx5")) GTEST_SKIP() << "fcitx5 is not installed: the fcitx5 route is not tested";
        ScopedEnv addons("FCITX_ADDON_DIRS", SCRIBO_FCITX5_ADDON_DIRS);
        ScopedEnv data("FCITX_DATA_DIRS", SCRIBO_FCITX5_DATA_DIRS);
        ScopedEnv config("FCITX_CONFIG_HOME", (folder_ / "fcitx5-config").string());
        ScopedEnv home("FCITX_DATA_HOME", (folder_ / "fcitx5-data").string());
        fcitx5_ = std::make_unique<Program>("fcitx5", std::vector<std::string>{"--disable=wayland,waylandim"},
                                            (folder_ / "fcitx5.log").string());
        ASSERT_TRUE(ProcessEventsUntil([&] { return Probe() != Answer::Unreachable; }))
            << "fcitx5 did not load the module; see " << (folder_ / "fcitx5.log");
#else
        GTEST_SKIP() << "fcitx5's development files are not installed (scripts/setup installs them): the module "
                        "was not built, the fcitx5 route is not tested";
#endif
    }

    // ibus-daemon on an address of its own, with the engine of this build beside IBus's own
    // engines, and neither a panel nor a settings service; skips the test when there is no IBus or
    // no engine. Programs started afterwards take their input through it.
    void StartIBus() {
#ifdef SCRIBO_IBUS_COMPONENT_PATH
        if (!OnPath("ibus-daemon") || !OnPath("dbus-send"))
            GTEST_SKIP() << "IBus is not installed: the IBus route is not tested";
        const fs::path socket = folder_ / "ibus";
        ScopedEnv components("IBUS_COMPONENT_PATH", SCRIBO_IBUS_COMPONENT_PATH);
        ScopedEnv config("XDG_CONFIG_HOME", IBusConfigFolder().string());
        ScopedEnv cache("XDG_CACHE_HOME", (folder_ / "ibus-cache").string());
        ScopedEnv settings("GSETTINGS_BACKEND", "memory");
        ibus_ = std::make_unique<Program>("ibus-daemon",
                                          std::vector<std::string>{"--panel=disable", "--emoji-extension=disable",
                                                                   "--config=disable", "--cache=none",
                                                                   "--address=unix:path=" + socket.string()},
                                          (folder_ / "ibus.log").string());
        ASSERT_TRUE(ProcessEventsUntil([&] { return fs::exists(socket); })) << "ibus-daemon did not start";
        ibusAddress_ = "unix:path=" + socket.string();
        imModule_ = "ibus";
#else
        GTEST_SKIP() << "IBus's development files are not installed (scripts/setup installs them): the engine was "
                        "not built, the IBus route is not tested";
#endif
    }

    fs::path IBusConfigFolder() const { return folder_ / "ibus-config"; }

    // As the user picks an input method from IBus's menu (the panel asks the daemon just so).
    void SelectIBusEngine(const std::string& engine) {
        kDesktop->Desktop().RunTool({"dbus-send", "--address=" + ibusAddress_, "--print-reply",
                                     "--dest=org.freedesktop.IBus", "/org/freedesktop/IBus",
                                     "org.freedesktop.IBus.SetGlobalEngine", "string:" + engine});
    }

    void StartFramework(Framework framework) {
        if (framework == Framework::Fcitx5)
            StartFcitx5();
        else
            StartIBus();
    }

    // A text field of the toolkit that takes its input through the framework started, once it
    // holds the focus; the file its text goes to.
    fs::path StartTarget(Toolkit toolkit, bool multiline = true) {
        const fs::path out = folder_ / ("field" + std::to_string(programs_.size()));
        const std::string program = platform::ProgramFolder() + (toolkit == Toolkit::Qt ? "textfixture" : "gtkfixture");
        if (!fs::exists(program)) {
            missing_ = program;
            return out;
        }
        std::vector<std::string> args{out.string(), "--count-changes"};
        if (multiline) args.push_back("--multiline");
        ScopedEnv qt("QT_IM_MODULE", imModule_);
        ScopedEnv gtk("GTK_IM_MODULE", imModule_);
        ScopedEnv ibus("IBUS_ADDRESS", ibusAddress_);
        // Qt finds IBus only through the address file that ibus-daemon writes into the user's
        // configuration folder.
        std::optional<ScopedEnv> config;
        if (ibus_) config.emplace("XDG_CONFIG_HOME", IBusConfigFolder().string());
        programs_.push_back(std::make_unique<Program>(program, args, "/dev/null"));
        EXPECT_TRUE(ProcessEventsUntil([&] { return fs::exists(out); })) << "the fixture did not come up";
        return out;
    }

    // Waits until the framework has a focused input context (the toolkit tells fcitx5 of the focus
    // a little after the field has it).
    // A GTK program under the sanitizers, beside a full suite on two cores, can take many seconds
    // to map its window and tell fcitx5 of its focus.
    bool FocusedContext(std::chrono::seconds limit = std::chrono::seconds(30)) {
        return ProcessEventsUntil([&] { return Probe() == Answer::Delivered; }, limit);
    }

    // The fixture with a focused input context; under IBus, with Scribo's engine selected. Now
    // and then a toolkit's plugin never reaches fcitx5 (it does not recover on its own, also in a
    // quiet run); the user would restart the program, and so does the test, once.
    fs::path StartFocusedTarget(Toolkit toolkit) {
        fs::path field = StartTarget(toolkit);
        if (!missing_.empty()) return field;
        if (ibus_) SelectIBusEngine(kScriboEngine);
        if (FocusedContext(std::chrono::seconds(15))) return field;
        programs_.pop_back();
        fs::remove(field);
        field = StartTarget(toolkit);
        if (ibus_) SelectIBusEngine(kScriboEngine);
        EXPECT_TRUE(FocusedContext()) << "the framework never saw the fixture's field take the focus";
        return field;
    }

    std::string TextOnceItIs(const fs::path& file, const std::string& expected) {
        ProcessEventsUntil([&] { return ReadFile(file) == expected && sender_.Idle(); });
        return ReadFile(file).value_or("<no file>");
    }
    int Changes(const fs::path& file) { return std::stoi(ReadFile(file.string() + ".changes").value_or("-1")); }

    // Asks the module once, the way Scribo does, and waits for the answer.
    Answer Ask(const std::function<void(platform::InputMethodText::Done)>& call) {
        std::optional<Answer> answer;
        call([&](const platform::InputMethodText::Reply& r) { answer = r.answer; });
        ProcessEventsUntil([&] { return answer.has_value(); });
        return answer.value_or(Answer::NoAnswer);
    }
    Answer Probe() {
        return Ask([&](auto done) { inputMethod_.Probe(std::move(done)); });
    }
    Answer Commit(const std::string& utf8) {
        return Ask([&](auto done) { inputMethod_.CommitText(utf8, std::move(done)); });
    }

    void SendText(const char* utf8) { sender_.SendText(platform::Utf8ToGbk(utf8)); }

    // Sets a variable for the programs started while it lives.
    class ScopedEnv {
    public:
        ScopedEnv(const char* name, const std::string& value) : name_(name) {
            if (const char* old = std::getenv(name)) old_ = old;
            ::setenv(name, value.c_str(), 1);
        }
        ~ScopedEnv() {
            if (old_)
                ::setenv(name_, old_->c_str(), 1);
            else
                ::unsetenv(name_);
        }

    private:
        const char* name_;
        std::optional<std::string> old_;
    };

    // fcitx5's own addons and data, which the test's folders come before.
    static std::string SystemFcitx5Folder(const std::string& kind) {
        for (const char* folder : kind == "addon" ? std::vector<const char*>{"/usr/lib/x86_64-linux-gnu/fcitx5",
                                                                             "/usr/lib64/fcitx5", "/usr/lib/fcitx5"}
                                                  : std::vector<const char*>{"/usr/share/fcitx5"})
            if (fs::exists(folder)) return folder;
        return "";
    }

    fs::path folder_;
    std::string missing_;
    std::unique_ptr<Program> fcitx5_;
    std::unique_ptr<Program> ibus_;
    std::string ibusAddress_;
    // The toolkits' name of the framework they take their input through.
    std::string imModule_ = "fcitx";
    std::vector<std::unique_ptr<Program>> programs_;
    platform::qt::QtEventLoop loop_;
    platform::x11::X11KeySynthesizer keys_;
    platform::x11::X11ClipboardText clipboard_;
    platform::dbus::DBusInputMethodText inputMethod_;
    FakePoster poster_;
    FakeBell bell_;
    TIMESend sender_{
        {keys_, clipboard_, loop_, {poster_, loop_, bell_, [] { return false; }, [] { return false; }}, &inputMethod_}};
};

void Skip(const char* why) { GTEST_SKIP() << why; }

class ImRouteIntoToolkit : public ImRoute, public ::testing::WithParamInterface<Target> {
protected:
    // The framework and the toolkit's fixture with a focused input context; skips without them.
    fs::path StartAll() {
        StartFramework(GetParam().framework);
        if (IsSkipped() || HasFatalFailure()) return {};
        const fs::path field = StartFocusedTarget(GetParam().toolkit);
        if (!missing_.empty()) {
            Skip((missing_ + " was not built (the GTK 3 fixture needs libgtk-3-dev)").c_str());
            return {};
        }
        return field;
    }
};

TEST_P(ImRouteIntoToolkit, TextAReplacementAndReturnArriveThroughTheFramework) {
    const fs::path field = StartAll();
    if (field.empty()) return;
    SendText("中文");
    // As a user corrects what is already on screen; by then the toolkit has told fcitx5 that it
    // keeps the text around the cursor, and the backspace cannot fall behind the new text.
    ASSERT_EQ(TextOnceItIs(field, "中文"), "中文");
    sender_.ReplaceLast(platform::Utf8ToGbk("文"), platform::Utf8ToGbk("字"));
    sender_.SendKey(VK_RETURN);
    EXPECT_EQ(TextOnceItIs(field, "中字\n"), "中字\n") << Changes(field) << " changes";
    EXPECT_EQ(sender_.Delivery(), (GetParam().framework == Framework::Fcitx5 ? "IM (fcitx5)" : "IM (IBus)"));
    EXPECT_FALSE(clipboard_.Owned()) << "the user's clipboard must stay untouched";
}

TEST_P(ImRouteIntoToolkit, FortyDifferentCharactersArriveWholeInOneChange) {
    const fs::path field = StartAll();
    if (field.empty()) return;
    const char* forty = "天地玄黄宇宙洪荒日月盈昃辰宿列张寒来暑往秋收冬藏闰余成岁律吕调阳云腾致雨露结为霜金生";
    SendText(forty);
    EXPECT_EQ(TextOnceItIs(field, forty), forty);
    EXPECT_EQ(Changes(field), 1) << "typed in pieces, not committed at once";
}

TEST_P(ImRouteIntoToolkit, ATextOverTheLimitIsRefusedWholeAndTheModuleGoesOn) {
    const fs::path field = StartAll();
    if (field.empty()) return;
    EXPECT_EQ(Commit(std::string(platform::imbridge::kMaxTextBytes + 1, 'a')), Answer::Refused);
    EXPECT_EQ(Commit("好"), Answer::Delivered);
    EXPECT_EQ(TextOnceItIs(field, "好"), "好");
    EXPECT_EQ(Changes(field), 1) << "part of the long text arrived";
}

INSTANTIATE_TEST_SUITE_P(Targets, ImRouteIntoToolkit,
                         ::testing::Values(Target{Framework::Fcitx5, Toolkit::Qt},
                                           Target{Framework::Fcitx5, Toolkit::Gtk},
                                           Target{Framework::IBus, Toolkit::Qt}, Target{Framework::IBus, Toolkit::Gtk}),
                         TargetName);

TEST_F(ImRoute, WhenTheFrameworkDiesAutoTypesDirectlyInstead) {
    StartFcitx5();
    if (IsSkipped() || HasFatalFailure()) return;
    const fs::path field = StartFocusedTarget(Toolkit::Qt);
    ASSERT_FALSE(HasFailure());
    SendText("一");
    EXPECT_EQ(TextOnceItIs(field, "一"), "一");
    fcitx5_.reset();
    SendText("二");
    EXPECT_EQ(TextOnceItIs(field, "一二"), "一二");
    EXPECT_EQ(sender_.Delivery(), "DIRECT (no input-method framework with Scribo's module)");
}

// IBus keeps the engine's program running after the user has switched to another input method.
TEST_F(ImRoute, WhenTheUserSelectsAnotherIBusEngineAutoTypesDirectlyInstead) {
    StartIBus();
    if (IsSkipped() || HasFatalFailure()) return;
    const fs::path field = StartFocusedTarget(Toolkit::Gtk);
    if (!missing_.empty()) GTEST_SKIP() << missing_ << " was not built (the GTK 3 fixture needs libgtk-3-dev)";
    ASSERT_FALSE(HasFailure());
    SendText("一");
    EXPECT_EQ(TextOnceItIs(field, "一"), "一");
    SelectIBusEngine("xkb:us::eng");
    ASSERT_TRUE(ProcessEventsUntil([&] { return Probe() != Answer::Delivered; })) << "the engine still takes texts";
    SendText("二");
    EXPECT_EQ(TextOnceItIs(field, "一二"), "一二");
    EXPECT_EQ(sender_.Delivery(), "DIRECT (IBus: Scribo's engine is not the selected input method)");
}

// The focus moves to a program that takes no input through IBus: IBus hands the engine to its
// stand-in context, where a commit would be lost.
TEST_F(ImRoute, AProgramOutsideIBusGetsTextDirectlyWhileTheEngineIsSelected) {
    StartIBus();
    if (IsSkipped() || HasFatalFailure()) return;
    const fs::path inIBus = StartFocusedTarget(Toolkit::Gtk);
    if (!missing_.empty()) GTEST_SKIP() << missing_ << " was not built (the GTK 3 fixture needs libgtk-3-dev)";
    ASSERT_FALSE(HasFailure());
    imModule_ = "none";
    const fs::path outside = StartTarget(Toolkit::Qt);
    ASSERT_TRUE(ProcessEventsUntil([&] { return Probe() == Answer::NoFocus; })) << "the engine still takes texts";
    SendText("外");
    EXPECT_EQ(TextOnceItIs(outside, "外"), "外");
    EXPECT_EQ(ReadFile(inIBus), "");
    EXPECT_EQ(sender_.Delivery(), "DIRECT (IBus: no focused input context)");
}

TEST_F(ImRoute, WithoutAFrameworkAutoTypesDirectlyAndSaysSo) {
    const fs::path field = StartTarget(Toolkit::Qt);
    SendText("中文");
    sender_.SendKey(VK_BACK);
    EXPECT_EQ(TextOnceItIs(field, "中"), "中");
    EXPECT_EQ(sender_.Delivery(), "DIRECT (no input-method framework with Scribo's module)");
}

class ImRouteOfFramework : public ImRoute, public ::testing::WithParamInterface<Framework> {};

TEST_P(ImRouteOfFramework, AnotherUsersProcessCannotCommit) {
    if (::getuid() != 0 || !OnPath("setpriv") || !OnPath("dbus-send"))
        GTEST_SKIP() << "needs root and setpriv to run a process as another user";
    StartFramework(GetParam());
    if (IsSkipped() || HasFatalFailure()) return;
    const fs::path field = StartFocusedTarget(Toolkit::Qt);
    ASSERT_FALSE(HasFailure());
    const char* service =
        GetParam() == Framework::Fcitx5 ? platform::imbridge::kFcitx5Service : platform::imbridge::kIBusService;
    const std::string said = kDesktop->Desktop().RunTool(
        {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "dbus-send", "--bus=" + kBus->Address(),
         "--print-reply=literal", "--dest=" + std::string(service), platform::imbridge::kObjectPath,
         std::string(platform::imbridge::kInterface) + ".CommitText", "string:侵入"});
    EXPECT_NE(said.find(platform::imbridge::kNotAllowed), std::string::npos) << said;
    SendText("好");
    EXPECT_EQ(TextOnceItIs(field, "好"), "好");
}

INSTANTIATE_TEST_SUITE_P(Frameworks, ImRouteOfFramework, ::testing::Values(Framework::Fcitx5, Framework::IBus),
                         FrameworkParamName);

} // namespace
} // namespace scribo
