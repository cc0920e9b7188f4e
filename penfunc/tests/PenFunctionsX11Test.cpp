// Mouse emulation and signature mode on a real X server the test starts itself: the pen clicks
// and drags real widgets, and a signature ends up pasted as a picture into another program.

#include "core/CommandCodes.h"
#include "penfunc/TSignMainRcv.h"
#include "penfunc/TSimMouse.h"
#include "penfunc/forms/QtSignWindows.h"
#include "platform/qt/ImageCanvas.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/qt/QtPictureClipboard.h"
#include "platform/qt/QtScreen.h"
#include "platform/x11/RootImage.h"
#include "platform/x11/XTestPointer.h"

#include "testing/XDesktopApp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QThread>
#include <QWindow>

#include <gtest/gtest.h>

// Last: the X11 headers define macros (None, Bool, Status) that clash with names in other headers.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <vector>

// Qt's xcb platform talks to D-Bus at start-up, and libdbus keeps one buffer for the life of
// the process; nothing of ours is hidden by this.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace scribo {
namespace {

::testing::Environment* const kDesktop = ::testing::AddGlobalTestEnvironment(new testing::XDesktopEnvironment<>);

// Runs the event loop until done() holds or timeoutMs pass; whether it held.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

void Pump(int ms) {
    PumpUntil([] { return false; }, ms);
}

class OnX11 : public ::testing::Test {
protected:
    void SetUp() override { display_ = XOpenDisplay(nullptr); }
    void TearDown() override { XCloseDisplay(display_); }

    void WarpPointerTo(QPoint p) {
        XWarpPointer(display_, 0, DefaultRootWindow(display_), 0, 0, 0, 0, p.x(), p.y());
        XSync(display_, False);
        Pump(50);
    }

    void ClickAt(QPoint p) {
        WarpPointerTo(p);
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        XSync(display_, False);
    }

    void PressCtrlV() {
        const KeyCode ctrl = XKeysymToKeycode(display_, XK_Control_L);
        const KeyCode v = XKeysymToKeycode(display_, XK_v);
        XTestFakeKeyEvent(display_, ctrl, True, CurrentTime);
        XTestFakeKeyEvent(display_, v, True, CurrentTime);
        XTestFakeKeyEvent(display_, v, False, CurrentTime);
        XTestFakeKeyEvent(display_, ctrl, False, CurrentTime);
        XSync(display_, False);
    }

    Display* display_ = nullptr;
};

class MouseOnX11 : public OnX11 {
protected:
    void SetUp() override {
        OnX11::SetUp();
        window_.setGeometry(0, 0, 600, 400);
        button_ = new QPushButton("OK", &window_);
        button_->setGeometry(50, 50, 120, 40);
        slider_ = new QSlider(Qt::Horizontal, &window_);
        slider_->setGeometry(50, 200, 400, 30);
        slider_->setRange(0, 400);
        window_.show();
        ASSERT_TRUE(PumpUntil([&] { return window_.isVisible() && window_.windowHandle()->isExposed(); }));
    }

    // A pen point, with the events it causes handled.
    void Pen(int x, int y) {
        mouse_.PutPoint(x, y, 0);
        Pump(20);
    }

    QWidget window_;
    QPushButton* button_ = nullptr;
    QSlider* slider_ = nullptr;
    platform::qt::QtEventLoop loop_;
    platform::x11::XTestPointer pointer_;
    TSimMouse mouse_{loop_, pointer_};
};

TEST_F(MouseOnX11, ATapClicksTheButtonUnderThePointer) {
    int clicks = 0;
    QObject::connect(button_, &QPushButton::clicked, [&] { ++clicks; });
    WarpPointerTo(button_->mapToGlobal(button_->rect().center()));
    Pen(500, 500);
    Pen(0, 0);
    EXPECT_TRUE(PumpUntil([&] { return clicks == 1; }));
    Pump(300);
    EXPECT_EQ(clicks, 1);
}

TEST_F(MouseOnX11, TapThenTouchAndMoveDragsTheSlider) {
    WarpPointerTo(slider_->mapToGlobal(QPoint(8, slider_->height() / 2)));
    Pen(500, 500);
    Pen(0, 0); // the tap holds the left button down a moment
    Pen(505, 500);
    for (int x = 515; x <= 615; x += 10) Pen(x, 500);
    Pump(250);
    Pen(0, 0);
    PumpUntil([] { return false; }, 100);
    EXPECT_GE(slider_->value(), 50);
    EXPECT_FALSE(slider_->isSliderDown()) << "the button was released at pen-up";
}

// A signature as a tablet would sample it: a wave and a loop, in writing-area units.
std::vector<std::vector<std::pair<int, int>>> Signature() {
    std::vector<std::pair<int, int>> wave;
    for (int i = 0; i <= 120; ++i) {
        const double t = i / 120.0;
        wave.emplace_back(300 + static_cast<int>(400 * t),
                          560 + static_cast<int>(70 * std::sin(t * 5 * std::numbers::pi) * (1 - t / 2)));
    }
    std::vector<std::pair<int, int>> loop;
    for (int i = 0; i <= 60; ++i) {
        const double a = i / 60.0 * 2 * std::numbers::pi;
        loop.emplace_back(720 + static_cast<int>(40 * std::cos(a) + 8 * a), 520 + static_cast<int>(60 * std::sin(a)));
    }
    return {wave, loop, {{340, 680}, {760, 660}}};
}

// A window manager for one test: started, waited for until it manages the screen, ended after.
class WindowManager {
public:
    explicit WindowManager(Display* display) : display_(display) {
        process_.start("openbox", {"--sm-disable"});
        const Atom selection = XInternAtom(display_, "WM_S0", False);
        running_ = process_.waitForStarted(5000) &&
                   PumpUntil([&] { return XGetSelectionOwner(display_, selection) != 0; }, 10000);
    }
    ~WindowManager() {
        process_.terminate();
        if (!process_.waitForFinished(3000)) process_.kill();
        process_.waitForFinished(3000);
    }
    bool Running() const { return running_; }

private:
    Display* display_;
    QProcess process_;
    bool running_ = false;
};

// The whole road as a user takes it, under a window manager: another program has the focus, the
// user signs, clicks send on the tool window, and the picture lands in that program. The focus
// must never move to the signature windows, or the paste would go nowhere.
TEST_F(OnX11, ASignatureIsPastedIntoAnotherProgramAsA24BitPicture) {
    WindowManager manager(display_);
    if (!manager.Running()) GTEST_SKIP() << "openbox is not installed";

    const std::string report = ::testing::TempDir() + "paste-report.txt";
    const std::string pasted = std::filesystem::current_path() / "signature-pasted.png";
    std::remove(report.c_str());
    QProcess fixture;
    fixture.start(PASTE_FIXTURE, {QString::fromStdString(report), QString::fromStdString(pasted)});
    ASSERT_TRUE(PumpUntil([&] { return fixture.canReadLine() || fixture.state() == QProcess::NotRunning; }));
    ASSERT_EQ(fixture.readLine().trimmed(), "ready");

    platform::qt::QtScreen screen;
    platform::qt::ImageBitmapFactory bitmaps;
    platform::qt::QtPictureClipboard clipboard;
    QtSignWindows windows;
    TSignMainRcv sign({screen, bitmaps, clipboard, windows, {}});
    std::vector<int> raised;
    sign.OnCommand = [&](int code) {
        raised.push_back(code);
        if (code == cmPaste) PressCtrlV();
    };
    sign.Pen().SetPenWidth(4);
    sign.Reset();
    sign.ShowSurface();
    auto* tool = dynamic_cast<TSignToolForm*>(&sign.SignOnRcv().ToolWindow());
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return tool->isVisible() && tool->windowHandle()->isExposed(); }));
    Pump(300);

    // Clicks on the surface and on the tool window's buttons leave the focus where it was.
    ClickAt(QPoint(200, 200));
    ClickAt(tool->findChild<QPushButton*>("SpeedButton2")->mapToGlobal(QPoint(30, 12)));
    Pump(300);
    EXPECT_EQ(QApplication::activeWindow(), nullptr) << "a signature window took the focus";
    EXPECT_TRUE(raised.empty());

    for (const auto& stroke : Signature()) {
        for (auto [x, y] : stroke) sign.PutPoint(x, y, 0);
        sign.PutPoint(0, 0, 0);
    }
    Pump(200);
    platform::x11::GrabRoot(display_, QRect(0, 0, 1024, 768)).save("signature-mode.png");

    auto* send = tool->findChild<QPushButton*>("SendBtn");
    ASSERT_TRUE(send->isEnabled());
    ClickAt(send->mapToGlobal(send->rect().center()));
    ASSERT_TRUE(PumpUntil([&] { return raised.size() == 2; }));
    EXPECT_EQ(raised, (std::vector<int>{cmSignExit, cmPaste}));
    EXPECT_FALSE(tool->isVisible());
    ASSERT_TRUE(PumpUntil([&] { return fixture.state() == QProcess::NotRunning; }, 10000))
        << "the paste did not reach the program that had the focus";

    std::ifstream in(report);
    int width = 0, height = 0, bits = 0;
    in >> width >> height >> bits;
    const platform::Canvas* picture = sign.BmpRcv().Picture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(width, picture->GetSize().Width);
    EXPECT_EQ(height, picture->GetSize().Height);
    // The ink spans about 490 x 330 writing-area units, 768/1024 of that vertically on screen.
    EXPECT_GT(width, 450);
    EXPECT_GT(height, 200);
    EXPECT_EQ(bits, 24);
}

} // namespace
} // namespace scribo
