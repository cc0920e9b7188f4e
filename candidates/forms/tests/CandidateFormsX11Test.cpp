// The candidate windows on a real X server, with and without a window manager: a click on them
// must leave the keyboard focus where the user writes, dragging moves only the window dragged, and
// the record of where the user writes follows the desktop without polling it.

#include "testing/XDesktopApp.h"
#include "candidates/forms/QtCandidateWindowFactory.h"
#include "candidates/forms/TLXResultForm.h"
#include "candidates/forms/TMainResultForm.h"
#include "candidates/forms/TNoActive.h"
#include "core/CommandCodes.h"
#include "platform/Gbk.h"
#include "platform/x11/X11ActiveWindowRecorder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

// Last: the X11 headers define macros that clash with names in other headers.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

// Qt's xcb platform talks to D-Bus at start-up, and libdbus keeps one buffer for the life of
// the process; nothing of ours is hidden by this.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace scribo {
namespace {

::testing::Environment* const kDesktop = ::testing::AddGlobalTestEnvironment(new testing::XDesktopEnvironment<>);

bool WaitUntil(const std::function<bool()>& done, int ms = 3000) {
    return testing::WaitFor(
        done, [] { QApplication::processEvents(QEventLoop::AllEvents, 20); }, std::chrono::milliseconds(ms),
        std::chrono::milliseconds(0));
}

void Settle(int ms) {
    WaitUntil([] { return false; }, ms);
}

class CandidateWindowsOnX11 : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) {
            manager_ = std::make_unique<testing::WindowManager>();
            if (!manager_->Started()) GTEST_SKIP() << "openbox is not installed";
        }
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr);
        recorder_ = std::make_unique<platform::x11::X11ActiveWindowRecorder>();
        if (GetParam()) {
            ASSERT_TRUE(WaitUntil([this] { return recorder_->WindowManagerRunning(); })) << "openbox did not start";
            Settle(1000); // it announces itself before it has read its configuration
        }

        // The application the user writes into.
        field_ = new QLineEdit;
        writer_.setLayout(new QVBoxLayout);
        writer_.layout()->addWidget(field_);
        writer_.setGeometry(100, 100, 300, 80);
        writer_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&writer_));
        // The user clicks into the field, as into any application. A window manager that has
        // only just started may still be taking the window over: click again until it is focused.
        for (int attempt = 0; attempt < 5 && recorder_->ActiveWindow() != writer_.winId(); ++attempt) {
            Click(field_);
            WaitUntil([this] { return recorder_->ActiveWindow() == writer_.winId(); }, 1000);
        }
        ASSERT_EQ(recorder_->ActiveWindow(), writer_.winId()) << "the text field never got the focus";

        forms::QtCandidateWindowFactory factory;
        main_ = factory.CreateMainResultForm();
        words_ = factory.CreateLXResultForm();
        main_->OnCommand = [this](int code) { Note(code); };
        words_->OnCommand = [this](int code) { Note(code); };
        main_->ShowCandidates(platform::Utf8ToGbk("我们好"));
        main_->ShowWindow(true);
        words_->ShowWindow(true);
        ASSERT_TRUE(WaitUntil([this] { return MainForm().isVisible() && WordForm().isVisible(); }));
        Settle(300);
    }
    void TearDown() override {
        main_.reset();
        words_.reset();
        if (display_) XCloseDisplay(display_);
    }

    void Note(int code) {
        if (code != cmCandidateHover) codes_.push_back(code);
    }

    forms::TMainResultForm& MainForm() { return dynamic_cast<forms::TMainResultForm&>(*main_); }
    forms::TLXResultForm& WordForm() { return dynamic_cast<forms::TLXResultForm&>(*words_); }

    void PointerTo(QPoint global) {
        XTestFakeMotionEvent(display_, -1, global.x(), global.y(), 0);
        XFlush(display_);
        Settle(50);
    }
    void Button(bool down) {
        XTestFakeButtonEvent(display_, 1, down, 0);
        XFlush(display_);
        Settle(50);
    }
    void Click(QWidget* widget) {
        PointerTo(widget->mapToGlobal(widget->rect().center()));
        Button(true);
        Button(false);
    }
    void TypeLetterA() {
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, XK_a), True, 0);
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, XK_a), False, 0);
        XFlush(display_);
    }

    std::unique_ptr<testing::WindowManager> manager_;
    Display* display_ = nullptr;
    std::unique_ptr<platform::x11::X11ActiveWindowRecorder> recorder_;
    QWidget writer_;
    QLineEdit* field_ = nullptr;
    std::unique_ptr<MainResultView> main_;
    std::unique_ptr<WordResultView> words_;
    std::vector<int> codes_;
};

TEST_P(CandidateWindowsOnX11, ClickingACandidateLeavesTheFocusInTheTextField) {
    Click(MainForm().findChild<QWidget*>("ResultBtn2"));
    Click(WordForm().ExtraButton->Cell(1, 0));
    ASSERT_TRUE(WaitUntil([this] { return codes_.size() == 2; }));
    EXPECT_EQ(codes_, (std::vector<int>{cmPick2, cmPunctPeriod}));

    Settle(300);
    EXPECT_EQ(recorder_->ActiveWindow(), writer_.winId());
    TypeLetterA();
    EXPECT_TRUE(WaitUntil([this] { return field_->text() == "a"; })) << "typed text went elsewhere";
}

TEST_P(CandidateWindowsOnX11, DraggingTheBackgroundMovesOnlyThatWindow) {
    const QPoint mainAt = MainForm().pos(), wordsAt = WordForm().pos();
    const QPoint start = MainForm().mapToGlobal(QPoint(32, 12));
    PointerTo(start);
    Button(true);
    for (int step = 1; step <= 5; ++step) PointerTo(start + QPoint(-20 * step, 10 * step));
    Button(false);
    EXPECT_TRUE(WaitUntil([&] { return MainForm().pos() == mainAt + QPoint(-100, 50); }))
        << "main window at " << MainForm().pos().x() << "," << MainForm().pos().y();
    Settle(200);
    EXPECT_EQ(WordForm().pos(), wordsAt);
    EXPECT_EQ(recorder_->ActiveWindow(), writer_.winId());
}

TEST_P(CandidateWindowsOnX11, RecordedWindowGetsTheFocusBackUnlessItIsGone) {
    recorder_->Record();
    ASSERT_EQ(recorder_->Recorded(), writer_.winId());

    // Something else takes the focus; the hand-back returns it to the field's window.
    auto other = std::make_unique<QLineEdit>();
    other->setGeometry(500, 500, 200, 40);
    other->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(other.get()));
    Click(other.get());
    ASSERT_TRUE(WaitUntil([&] { return recorder_->ActiveWindow() == other->winId(); }));
    recorder_->Restore();
    EXPECT_TRUE(WaitUntil([this] { return recorder_->ActiveWindow() == writer_.winId(); }));

    // Our own windows are never recorded.
    recorder_->SetOwnWindows({other->winId()});
    Click(other.get());
    ASSERT_TRUE(WaitUntil([&] { return recorder_->ActiveWindow() == other->winId(); }));
    recorder_->Record();
    EXPECT_EQ(recorder_->Recorded(), writer_.winId());

    // A recorded window that was closed is forgotten, and nothing is activated in its place.
    recorder_->SetOwnWindows({});
    recorder_->Record();
    const auto gone = other->winId();
    other.reset();
    Settle(200);
    recorder_->Restore();
    EXPECT_EQ(recorder_->Recorded(), 0u);
    EXPECT_NE(recorder_->ActiveWindow(), gone);
}

INSTANTIATE_TEST_SUITE_P(WindowManager, CandidateWindowsOnX11, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "Openbox" : "NoWindowManager";
                         });

// The record of the window the user writes into, kept by the candidate windows, follows the
// desktop as another program's windows take turns at being active: told by the X server, with no
// timer of ours running.
class ActiveWindowRecordOnX11 : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        probe_ = std::make_unique<platform::x11::X11ActiveWindowRecorder>();
        if (GetParam()) {
            manager_ = std::make_unique<testing::WindowManager>();
            if (!manager_->Started()) GTEST_SKIP() << "openbox is not installed";
            ASSERT_TRUE(WaitUntil([this] { return probe_->WindowManagerRunning(); })) << "openbox did not start";
            Settle(1000); // it announces itself before it has read its configuration
        }
        forms::QtCandidateWindowFactory factory;
        main_ = factory.CreateMainResultForm();
        main_->ShowWindow(true);
        ASSERT_TRUE(WaitUntil([this] { return dynamic_cast<QWidget&>(*main_).isVisible(); }));

        // Another program with two windows of its own.
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr);
        for (int i = 0; i < 2; ++i) {
            windows_[i] = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 100 + 350 * i, 100, 300, 200, 0, 0,
                                              0xffffff);
            XMapWindow(display_, windows_[i]);
        }
        XSync(display_, False);
        for (Window window : windows_) {
            ASSERT_TRUE(WaitUntil([&] {
                XWindowAttributes attributes{};
                return XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable;
            }));
        }
    }
    void TearDown() override {
        main_.reset();
        if (display_) XCloseDisplay(display_);
    }

    // As a pager does with a window manager, as a program does without one.
    void Activate(Window window) {
        if (GetParam()) {
            XEvent message{};
            message.xclient.type = ClientMessage;
            message.xclient.window = window;
            message.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
            message.xclient.format = 32;
            message.xclient.data.l[0] = 2;
            XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask,
                       &message);
        } else {
            XSetInputFocus(display_, window, RevertToParent, CurrentTime);
        }
        XSync(display_, False);
    }

    static unsigned long Recorded() { return forms::TNoActive::Recorder()->Recorded(); }

    // Every timer of the application: those of its objects and of its windows' widgets.
    static int RunningTimers() {
        QList<QTimer*> timers = qApp->findChildren<QTimer*>();
        for (QWidget* window : QApplication::topLevelWidgets()) timers += window->findChildren<QTimer*>();
        return static_cast<int>(std::count_if(timers.begin(), timers.end(), [](QTimer* t) { return t->isActive(); }));
    }

    std::unique_ptr<platform::x11::X11ActiveWindowRecorder> probe_;
    std::unique_ptr<testing::WindowManager> manager_;
    std::unique_ptr<MainResultView> main_;
    Display* display_ = nullptr;
    std::array<Window, 2> windows_{};
};

TEST_P(ActiveWindowRecordOnX11, FollowsTheActiveWindowWithNoTimerRunning) {
    ASSERT_NE(forms::TNoActive::Recorder(), nullptr);
    for (int turn : {0, 1, 0, 1}) {
        Activate(windows_[turn]);
        EXPECT_TRUE(WaitUntil([&] { return Recorded() == windows_[turn]; }))
            << "turn of window " << turn << ": recorded " << Recorded() << ", active " << probe_->ActiveWindow();
    }
    EXPECT_EQ(RunningTimers(), 0);

    if (!GetParam()) {
        // The focus on nothing leaves the record alone; from there to a window is told again.
        XSetInputFocus(display_, None, RevertToNone, CurrentTime);
        XSync(display_, False);
        Settle(200);
        EXPECT_EQ(Recorded(), windows_[1]);
        Activate(windows_[0]);
        EXPECT_TRUE(WaitUntil([&] { return Recorded() == windows_[0]; }));
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManager, ActiveWindowRecordOnX11, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "Openbox" : "NoWindowManager";
                         });

} // namespace
} // namespace scribo
