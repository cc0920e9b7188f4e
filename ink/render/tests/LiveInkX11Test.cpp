// The live ink on a real X server: what the user sees, where clicks go, who has the focus.

#include "testing/XDesktopApp.h"
#include "ink/render/TFrontSign.h"
#include "platform/qt/ImageCanvas.h"
#include "platform/qt/QtScreen.h"
#include "platform/x11/RootImage.h"
#include "platform/x11/X11OverlayWindow.h"

#include <QApplication>

#include <gtest/gtest.h>

// Last: the X11 headers define macros (None, Bool, Status) that clash with names in other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <functional>
#include <cstdlib>
#include <thread>
#include <vector>

// Qt's xcb platform talks to D-Bus at start-up, and libdbus keeps one buffer for the life of
// the process; nothing of ours is hidden by this.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace scribo {
namespace {

using platform::Point;

::testing::Environment* const kDesktop = ::testing::AddGlobalTestEnvironment(new testing::XDesktopEnvironment<>);

constexpr QRgb kInk = qRgb(200, 30, 40);
constexpr QRect kBeneath{100, 80, 824, 600};

// The character 田 in writing-area units, sampled every 8 units as a tablet would.
std::vector<std::vector<Point>> FieldCharacter() {
    auto line = [](Point a, Point b) {
        std::vector<Point> points;
        const int steps = std::max(std::abs(b.X - a.X), std::abs(b.Y - a.Y)) / 8;
        for (int i = 0; i <= steps; ++i)
            points.push_back({a.X + (b.X - a.X) * i / steps, a.Y + (b.Y - a.Y) * i / steps});
        return points;
    };
    auto join = [](std::vector<Point> a, const std::vector<Point>& b) {
        a.insert(a.end(), b.begin() + 1, b.end());
        return a;
    };
    return {line({360, 330}, {360, 700}), join(line({360, 330}, {660, 330}), line({660, 330}, {660, 700})),
            line({510, 330}, {510, 700}), line({360, 510}, {660, 510}), line({360, 690}, {660, 690})};
}

class LiveInkOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr);
        OpenWindowBeneath();
        if (WithCompositor()) PretendCompositorRuns();
        auto overlay = std::make_unique<platform::x11::X11OverlayWindow>(screen_);
        overlay_ = overlay.get();
        sign_ = std::make_unique<TFrontSign>(screen_, bitmaps_, std::move(overlay));
        sign_->SetRainBow(false);
        sign_->SetPenColor(platform::Rgb(qRed(kInk), qGreen(kInk), qBlue(kInk)));
        sign_->SetSignStyle(TSignStyle::ssMaobi);
    }
    void TearDown() override {
        sign_.reset();
        if (display_) {
            if (compositor_) XDestroyWindow(display_, compositor_);
            XDestroyWindow(display_, beneath_);
            XFreePixmap(display_, pattern_);
            XCloseDisplay(display_);
        }
    }

    // A document-like window of another client, with the keyboard focus. Its look is a background
    // pixmap, so the server repaints it by itself when the overlay goes away.
    void OpenWindowBeneath() {
        const int screen = DefaultScreen(display_);
        const Window root = RootWindow(display_, screen);
        pattern_ = XCreatePixmap(display_, root, kBeneath.width(), kBeneath.height(), DefaultDepth(display_, screen));
        GC gc = XCreateGC(display_, pattern_, 0, nullptr);
        auto fill = [&](unsigned long colour, int x, int y, int w, int h) {
            XSetForeground(display_, gc, colour);
            XFillRectangle(display_, pattern_, gc, x, y, w, h);
        };
        fill(0xF4F1EA, 0, 0, kBeneath.width(), kBeneath.height());
        fill(0x2F5D8A, 0, 0, kBeneath.width(), 28);
        for (int row = 0; row < 22; ++row) fill(0xB8B4AA, 40, 60 + row * 24, 300 + (row * 137) % 440, 8);
        XSetForeground(display_, gc, 0xFFFFFF);
        const char title[] = "notes.txt - Editor";
        XDrawString(display_, pattern_, gc, 12, 19, title, sizeof title - 1);
        XFreeGC(display_, gc);

        XSetWindowAttributes attributes{};
        attributes.background_pixmap = pattern_;
        attributes.event_mask = ButtonPressMask | StructureNotifyMask;
        beneath_ = XCreateWindow(display_, root, kBeneath.x(), kBeneath.y(), kBeneath.width(), kBeneath.height(), 0,
                                 CopyFromParent, InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
        XMapWindow(display_, beneath_);
        XEvent event;
        XWindowEvent(display_, beneath_, StructureNotifyMask, &event);
        while (event.type != MapNotify) XWindowEvent(display_, beneath_, StructureNotifyMask, &event);
        XSetInputFocus(display_, beneath_, RevertToParent, CurrentTime);
        XSync(display_, False);
    }

    virtual bool WithCompositor() const { return false; }

    // A compositing manager is known by owning the _NET_WM_CM_S<screen> selection; owning it
    // is enough to make the overlay choose its translucent form (nothing composes, though).
    void PretendCompositorRuns() {
        compositor_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        const Atom selection = XInternAtom(display_, "_NET_WM_CM_S0", False);
        XSetSelectionOwner(display_, selection, compositor_, CurrentTime);
        XSync(display_, False);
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

    QImage Screenshot() { return platform::x11::GrabRoot(display_, QRect(0, 0, 1024, 768)); }

    void Write(const std::vector<std::vector<Point>>& strokes) {
        for (const auto& stroke : strokes) {
            for (Point p : stroke) sign_->DrawPoint(p.X, p.Y);
            sign_->DrawPoint(0, 0);
        }
    }

    // Ink within two pixels of p: the brush tip trails the pen slightly.
    static bool InkNear(const QImage& shot, QPoint p) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (shot.pixel(p + QPoint(dx, dy)) == kInk) return true;
        return false;
    }

    Window FocusedWindow() {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display_, &focus, &revert);
        return focus;
    }

    bool OverlayMapped() {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, static_cast<Window>(overlay_->NativeWindow()), &attributes);
        return attributes.map_state == IsViewable;
    }

    Display* display_ = nullptr;
    Pixmap pattern_ = 0;
    Window beneath_ = 0;
    Window compositor_ = 0;
    platform::qt::QtScreen screen_;
    platform::qt::ImageBitmapFactory bitmaps_;
    platform::x11::X11OverlayWindow* overlay_ = nullptr;
    std::unique_ptr<TFrontSign> sign_;
};

// Writing-area (510, 510) is pixel (510, 382) on the 1024 x 768 screen: the middle of 田.
constexpr QPoint kCentre{510, 382};

// Twice: the overlay's screen image exists only while ink is shown, and the second image must
// bring back the screen beneath as the first did.
TEST_F(LiveInkOnX11, InkShowsWhereDrawnAndNothingElseChanges) {
    ASSERT_FALSE(overlay_->Composited()); // Xvfb runs no compositing manager
    const QImage before = Screenshot();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(overlay_->GetCanvas().GetSize(), (platform::Size{0, 0}));
        Write(FieldCharacter());
        EXPECT_EQ(overlay_->GetCanvas().GetSize(), (platform::Size{1024, 768}));
        QImage after;
        ASSERT_TRUE(WaitFor([&] {
            after = Screenshot();
            return InkNear(after, kCentre) && InkNear(after, {360, 300}) && InkNear(after, {660, 420});
        }));
        if (const char* path = std::getenv("SCRIBO_SCREENSHOT")) after.save(QString::fromLocal8Bit(path));

        int changed = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (after.pixel(x, y) != before.pixel(x, y)) {
                    ++changed;
                    ASSERT_EQ(after.pixel(x, y), kInk) << "at " << x << "," << y;
                }
        EXPECT_GT(changed, 2000);

        sign_->Clear();
        EXPECT_EQ(overlay_->GetCanvas().GetSize(), (platform::Size{0, 0}));
        EXPECT_TRUE(WaitFor([&] { return !OverlayMapped() && Screenshot() == before; }));
    }
}

TEST_F(LiveInkOnX11, ClickOnTheInkReachesTheWindowBeneath) {
    Write(FieldCharacter());
    ASSERT_TRUE(WaitFor([&] { return InkNear(Screenshot(), kCentre); }));
    ASSERT_TRUE(OverlayMapped());

    XTestFakeMotionEvent(display_, DefaultScreen(display_), kCentre.x(), kCentre.y(), CurrentTime);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XEvent press{};
    ASSERT_TRUE(WaitFor([&] { return XCheckTypedWindowEvent(display_, beneath_, ButtonPress, &press); }));
    EXPECT_EQ(press.xbutton.x_root, kCentre.x());
    EXPECT_EQ(press.xbutton.y_root, kCentre.y());
    EXPECT_EQ(press.xbutton.x, kCentre.x() - kBeneath.x());
}

TEST_F(LiveInkOnX11, OverlayNeverTakesTheKeyboardFocus) {
    ASSERT_EQ(FocusedWindow(), beneath_);
    for (int round = 0; round < 2; ++round) {
        Write(FieldCharacter());
        ASSERT_TRUE(WaitFor([&] { return OverlayMapped() && InkNear(Screenshot(), kCentre); }));
        EXPECT_EQ(FocusedWindow(), beneath_) << "round " << round;
        sign_->Clear();
        ASSERT_TRUE(WaitFor([&] { return !OverlayMapped(); }));
        EXPECT_EQ(FocusedWindow(), beneath_) << "round " << round;
    }
}

class LiveInkOnX11WithCompositor : public LiveInkOnX11 {
protected:
    bool WithCompositor() const override { return true; }
};

TEST_F(LiveInkOnX11WithCompositor, OverlayIsTranslucentAndPaintsOnlyTheInk) {
    ASSERT_TRUE(overlay_->Composited());
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, static_cast<Window>(overlay_->NativeWindow()), &attributes);
    EXPECT_EQ(attributes.depth, 32);

    Write(FieldCharacter());
    const auto& canvas = static_cast<platform::qt::ImageCanvas&>(overlay_->GetCanvas()).Image();
    EXPECT_EQ(canvas.pixel(kCentre), kInk);
    // Inside the shape, between the strokes: nothing covers the screen there.
    EXPECT_EQ(qAlpha(canvas.pixel(kCentre + QPoint(60, 60))), 0);
    ASSERT_TRUE(WaitFor([&] { return InkNear(Screenshot(), kCentre); }));
}

} // namespace
} // namespace scribo
