// The pad on a real X server under a window manager: the text the user writes must go to the
// window that had the focus, so clicking and writing on the pad must never take it, and the pad
// must stay above the window the user writes into.

#include "pad/PadController.h"
#include "platform/ProgramFolder.h"
#include "platform/fake/ManualClock.h"
#include "recog/TRecog.h"
#include "settings/forms/TAboutForm.h"
#include "settings/forms/TSetForm.h"
#include "writingpad/TeachWindow.h"
#include "writingpad/WritingPad.h"

#include "testing/XDesktopApp.h"

#include <QApplication>
#include <QScreen>

#include <gtest/gtest.h>

// Last: the X11 headers define macros (None, Bool, Status) that clash with names in other headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

// Qt's xcb platform talks to D-Bus at start-up, and libdbus keeps one buffer for the life of
// the process; nothing of ours is hidden by this.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace scribo {
namespace {

// openbox on the private desktop, and a configuration folder of the test program's own.
class X11DesktopWithWindowManager : public testing::XDesktopEnvironment<> {
public:
    X11DesktopWithWindowManager() : XDesktopEnvironment(true) {}
    void SetUp() override {
        config_ = std::filesystem::temp_directory_path() / ("scribo-writingpad-x11-" + std::to_string(::getpid()));
        setenv("SCRIBO_CONFIG_HOME", (config_.string() + "/").c_str(), 1);
        XDesktopEnvironment::SetUp();
    }
    void TearDown() override {
        XDesktopEnvironment::TearDown();
        std::filesystem::remove_all(config_);
    }

private:
    std::filesystem::path config_;
};

::testing::Environment* const kDesktop = ::testing::AddGlobalTestEnvironment(new X11DesktopWithWindowManager);

constexpr unsigned long kEditorPaper = 0xF4F1EA;

class WritingPadOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr);
        ASSERT_TRUE(WaitFor([&] { return WindowManagerRuns(); })) << "openbox did not start";
        // It announces itself before it has taken over the screen: a window mapped meanwhile may
        // be left unmanaged and unmapped.
        Settle();

        WritingPad pad = CreateWritingPad();
        window_ = std::move(pad.Window);
        controller_ = std::make_unique<TPadController>(std::move(pad.Controller), clock_);
        controller_->OnPoint = [this](TPadController&, int x, int y, int) {
            if (x != 0 || y != 0) ++touching_;
        };

        // The application the user writes into, under the pad and with the keyboard focus.
        const Window root = DefaultRootWindow(display_);
        editor_ = XCreateSimpleWindow(display_, root, 50, 50, 700, 600, 0, 0, kEditorPaper);
        XSelectInput(display_, editor_, StructureNotifyMask | FocusChangeMask);
        XMapWindow(display_, editor_);
        ASSERT_TRUE(WaitFor([&] { return Viewable(editor_); }));
        XSetInputFocus(display_, editor_, RevertToParent, CurrentTime);

        window_->setGeometry(300, 200, 400, 400);
        window_->show();
        ASSERT_TRUE(WaitFor([&] { return window_->isVisible() && Viewable(window_->winId()); }));
        ASSERT_TRUE(WaitFor([&] { return FocusedWindow() == editor_; }));
    }
    void TearDown() override {
        window_.reset();
        controller_.reset();
        if (display_) {
            if (editor_) XDestroyWindow(display_, editor_);
            XCloseDisplay(display_);
        }
    }

    bool WindowManagerRuns() {
        const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const bool found = XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False, XA_WINDOW,
                                              &type, &format, &count, &after, &data) == Success &&
                           count == 1;
        if (data) XFree(data);
        return found;
    }

    // Qt's events and the X server's answers are taken in before each look.
    bool WaitFor(const std::function<bool()>& done) {
        return testing::WaitFor(
            [&] {
                QCoreApplication::processEvents();
                XSync(display_, False);
                return done();
            },
            {}, std::chrono::seconds(5), std::chrono::milliseconds(5));
    }

    // Lets the window manager and the pad see everything sent so far.
    void Settle() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        WaitFor([&] { return std::chrono::steady_clock::now() > until; });
    }

    bool Viewable(Window window) {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable;
    }

    Window FocusedWindow() {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display_, &focus, &revert);
        return focus;
    }

    void Drag(QPoint from, QPoint to) {
        const int screen = DefaultScreen(display_);
        XTestFakeMotionEvent(display_, screen, from.x(), from.y(), CurrentTime);
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        for (int i = 1; i <= 8; ++i) {
            const QPoint p = from + (to - from) * i / 8;
            XTestFakeMotionEvent(display_, screen, p.x(), p.y(), CurrentTime);
            XSync(display_, False);
            QCoreApplication::processEvents();
        }
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        Settle();
    }

    bool EditorCovers(QPoint p) {
        Window child = 0;
        int x = 0, y = 0;
        XTranslateCoordinates(display_, editor_, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, editor_, &attributes);
        return QRect(x, y, attributes.width, attributes.height).contains(p);
    }

    // The place of the window's frame among the root's children, bottom first.
    int StackingIndex(Window window) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        for (;;) {
            if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return -1;
            if (children) XFree(children);
            if (parent == root) break;
            window = parent;
        }
        XQueryTree(display_, root, &root, &parent, &children, &count);
        int index = -1;
        for (unsigned int i = 0; i < count; ++i)
            if (children[i] == window) index = static_cast<int>(i);
        if (children) XFree(children);
        return index;
    }

    unsigned long PixelAt(QPoint p) {
        XImage* image = XGetImage(display_, DefaultRootWindow(display_), p.x(), p.y(), 1, 1, AllPlanes, ZPixmap);
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }

    Display* display_ = nullptr;
    Window editor_ = 0;
    std::unique_ptr<WritingPadWindow> window_;
    platform::fake::ManualClock clock_;
    std::unique_ptr<TPadController> controller_;
    int touching_ = 0;
};

TEST_F(WritingPadOnX11, WritingOnThePadLeavesTheFocusWhereItWas) {
    const QRect area = window_->WritingAreaOnScreen();
    for (int stroke = 0; stroke < 3; ++stroke) {
        Drag(area.topLeft() + QPoint(60, 60 + 40 * stroke), area.topLeft() + QPoint(300, 80 + 40 * stroke));
        EXPECT_EQ(FocusedWindow(), editor_) << "stroke " << stroke;
    }
    EXPECT_GT(touching_, 3 * 2);
}

TEST_F(WritingPadOnX11, StaysAboveTheWindowTheUserActivates) {
    const QPoint insidePad = window_->WritingAreaOnScreen().topLeft() + QPoint(30, 30);
    ASSERT_TRUE(EditorCovers(insidePad));
    const unsigned long padPaper = PixelAt(insidePad);
    ASSERT_NE(padPaper, kEditorPaper);
    // As a task bar does it: the window manager raises the editor to the top of its layer.
    XEvent activate{};
    activate.xclient.type = ClientMessage;
    activate.xclient.window = editor_;
    activate.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
    activate.xclient.format = 32;
    activate.xclient.data.l[0] = 2;
    XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &activate);
    Settle();
    EXPECT_EQ(PixelAt(insidePad), padPaper);
}

// Our dialogs open above the pad, never half hidden under it: the settings dialog and the about
// box, each shown over the pad as the program shows them.
TEST_F(WritingPadOnX11, OurDialogsOpenAboveThePad) {
    window_->setGeometry(QRect(QPoint(0, 0), window_->size())
                             .translated(QGuiApplication::primaryScreen()->geometry().center() - QPoint(200, 200)));
    Settle();
    TSetForm settings;
    TAboutForm about;
    for (QDialog* dialog : {static_cast<QDialog*>(&settings), static_cast<QDialog*>(&about)}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        dialog->open();
        ASSERT_TRUE(WaitFor([&] { return Viewable(dialog->winId()); }));
        Settle();
        const QRect overlap = dialog->frameGeometry() & window_->frameGeometry();
        ASSERT_FALSE(overlap.isEmpty());
        EXPECT_GT(StackingIndex(dialog->winId()), StackingIndex(window_->winId())) << "the dialog opened under the pad";
        dialog->close();
        Settle();
    }
}

// The teaching window opens above the pad as well, takes the focus while it is open (the user types
// into it) and, once closed, leaves the pad writing into the user's application as before.
TEST_F(WritingPadOnX11, TheTeachingWindowOpensAboveThePadAndLeavesTheFocusWhenClosed) {
    window_->setGeometry(QRect(QPoint(0, 0), window_->size())
                             .translated(QGuiApplication::primaryScreen()->geometry().center() - QPoint(200, 200)));
    Settle();
    TRecog recog(platform::ProgramFolder());
    TeachWindow teach(recog);
    teach.show();
    ASSERT_TRUE(WaitFor([&] { return Viewable(teach.winId()); }));
    Settle();
    ASSERT_FALSE((teach.frameGeometry() & window_->frameGeometry()).isEmpty());
    EXPECT_GT(StackingIndex(teach.winId()), StackingIndex(window_->winId())) << "it opened under the pad";
    EXPECT_TRUE(WaitFor([&] { return teach.isActiveWindow(); }));

    teach.close();
    Settle();
    XSetInputFocus(display_, editor_, RevertToParent, CurrentTime); // the user clicks the editor
    ASSERT_TRUE(WaitFor([&] { return FocusedWindow() == editor_; }));
    const QRect area = window_->WritingAreaOnScreen();
    Drag(area.topLeft() + QPoint(60, 60), area.topLeft() + QPoint(300, 80));
    EXPECT_EQ(FocusedWindow(), editor_);
    EXPECT_FALSE(Viewable(teach.winId()));
}

} // namespace
} // namespace scribo
