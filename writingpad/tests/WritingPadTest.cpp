#include "testing/OffscreenWidgetsApp.h"
#include "pad/MapPoint.h"
#include "pad/PadController.h"
#include "pad/PadModels.h"
#include "virtualkeys/TDataTrigger.h"
#include "platform/fake/ManualClock.h"
#include "platform/virtualhid/ChainedHidDeviceController.h"
#include "writingpad/PadPlacement.h"
#include "writingpad/PrintedKeys.h"
#include "writingpad/WritingPad.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTabletEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace scribo {
namespace {

struct Point {
    int X, Y, State;
    friend bool operator==(const Point&, const Point&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Point& p) {
        return os << "(" << p.X << ", " << p.Y << ", " << p.State << ")";
    }
};

// A configuration folder of the test's own, so the pad's placement file starts afresh.
class ConfigFolder {
public:
    ConfigFolder()
        : path_(std::filesystem::temp_directory_path() / ("scribo-writingpad-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        const char* old = std::getenv("SCRIBO_CONFIG_HOME");
        if (old) saved_ = old;
        setenv("SCRIBO_CONFIG_HOME", (path_.string() + "/").c_str(), 1);
    }
    ~ConfigFolder() {
        if (saved_)
            setenv("SCRIBO_CONFIG_HOME", saved_->c_str(), 1);
        else
            unsetenv("SCRIBO_CONFIG_HOME");
        std::filesystem::remove_all(path_);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
    std::optional<std::string> saved_;
};

// The pad as the program uses it: its HID component in the real pad controller, every raised
// point mapped as the main form maps it and handed to a tap trigger with the shipped keys.
class WritingPadTest : public ::testing::Test {
protected:
    void SetUp() override {
        WritingPad pad = CreateWritingPad();
        window_ = std::move(pad.Window);
        controller_ = std::make_unique<TPadController>(std::move(pad.Controller), clock_);
        const bool selfMapping = controller_->GetIdString() == kSelfMappingId;
        trigger_.LoadKeys("R Setting.dat");
        trigger_.OnCommand = [this](int code) { codes_.push_back(code); };
        controller_->OnPoint = [this, selfMapping](TPadController&, int x, int y, int state) {
            if (const auto p = MapPoint({x, y}, TCalibration{}, selfMapping)) {
                points_.push_back({p->X, p->Y, state});
                trigger_.PutPoint(p->X, p->Y, state);
            }
        };
        // 512 pixels for 1024 units: one pixel is two units.
        window_->setGeometry(40, 40, 512, 512);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }

    // Widget pixels of a point in writing-area units.
    static QPoint Px(int x, int y) { return {x / 2, y / 2}; }

public:
    void TabletEvent(QEvent::Type type, QPoint pos, double pressure) {
        static const QPointingDevice pen("pen", 7, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                                         QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 2);
        const bool pressed = pressure > 0;
        QTabletEvent event(type, &pen, QPointF(pos), QPointF(window_->mapToGlobal(pos)), pressure, 0, 0, 0, 0, 0,
                           Qt::NoModifier, pressed ? Qt::LeftButton : Qt::NoButton,
                           pressed ? Qt::LeftButton : Qt::NoButton);
        QApplication::sendEvent(window_.get(), &event);
    }

protected:
    ConfigFolder config_; // first: the window reads its placement when it is made
    std::unique_ptr<WritingPadWindow> window_;
    platform::fake::ManualClock clock_;
    std::unique_ptr<TPadController> controller_;
    TDataTrigger trigger_;
    std::vector<Point> points_;
    std::vector<int> codes_;
};

TEST_F(WritingPadTest, AttachesAsASelfMappingTabletWithTheBlankLayoutsKeys) {
    EXPECT_TRUE(controller_->Attached());
    EXPECT_EQ(controller_->GetIdString(), kSelfMappingId);
    EXPECT_GT(trigger_.Buttons().RegionCount(), 0);
    ASSERT_EQ(static_cast<int>(window_->Keys().size()), trigger_.Buttons().RegionCount());
    for (int i = 0; i < trigger_.Buttons().RegionCount(); ++i)
        EXPECT_EQ(window_->Keys()[static_cast<std::size_t>(i)].Region, trigger_.Buttons().Region(i));
}

// One stroke from (100, 200) through (300, 240) to (400, 500) in writing-area units, made with each
// kind of input the pad takes. The pad controller raises every point one report late and ends the
// stroke with a pen-up point; the first point is what it held from before (nothing).
struct StrokeCase {
    const char* name;
    std::function<void(WritingPadTest&, QWidget&, QPoint, QPoint, QPoint)> draw;
};

class WritingPadStrokeTest : public WritingPadTest, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(WritingPadStrokeTest, ReachesThePadControllerAsATabletStroke) {
    GetParam().draw(*this, *window_, Px(100, 200), Px(300, 240), Px(400, 500));
    const std::vector<Point> expected{{0, 0, 0}, {100, 200, 0}, {300, 240, 0}, {400, 500, 0}, {0, 0, 0}};
    EXPECT_EQ(points_, expected);
    EXPECT_TRUE(codes_.empty());
}

QPointingDevice* TouchScreen() {
    static QPointingDevice* device = QTest::createTouchDevice();
    return device;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, WritingPadStrokeTest,
    ::testing::Values(StrokeCase{"MouseDrag",
                                 [](WritingPadTest&, QWidget& w, QPoint a, QPoint b, QPoint c) {
                                     QTest::mousePress(&w, Qt::LeftButton, {}, a);
                                     QTest::mouseMove(&w, b);
                                     // The right button neither writes nor ends the stroke.
                                     QTest::mouseClick(&w, Qt::RightButton, {}, b);
                                     QTest::mouseRelease(&w, Qt::LeftButton, {}, c);
                                     // Moving with no button down is not writing.
                                     QTest::mouseMove(&w, a);
                                 }},
                      StrokeCase{"Touch",
                                 [](WritingPadTest&, QWidget& w, QPoint a, QPoint b, QPoint c) {
                                     QTest::touchEvent(&w, TouchScreen()).press(0, a);
                                     // A second finger is not a second pen.
                                     QTest::touchEvent(&w, TouchScreen()).move(0, b).press(1, QPoint(10, 10));
                                     QTest::touchEvent(&w, TouchScreen()).move(0, c).move(1, QPoint(30, 30));
                                     QTest::touchEvent(&w, TouchScreen()).release(0, c).release(1, QPoint(30, 30));
                                 }},
                      StrokeCase{"TabletPen",
                                 [](WritingPadTest& s, QWidget&, QPoint a, QPoint b, QPoint c) {
                                     s.TabletEvent(QEvent::TabletMove, QPoint(5, 5), 0.0); // hovering: no ink
                                     s.TabletEvent(QEvent::TabletPress, a, 0.4);
                                     s.TabletEvent(QEvent::TabletMove, b, 0.7);
                                     s.TabletEvent(QEvent::TabletMove, c, 0.2);
                                     // The pen lifts: its pressure drops to nothing before the release.
                                     s.TabletEvent(QEvent::TabletMove, c, 0.0);
                                     s.TabletEvent(QEvent::TabletRelease, c, 0.0);
                                 }}),
    [](const ::testing::TestParamInfo<StrokeCase>& param) { return std::string(param.param.name); });

TEST_F(WritingPadTest, AClickOnADrawnKeyIsATapOnThatKey) {
    const PrintedKey* comma = nullptr;
    for (const PrintedKey& key : window_->Keys())
        if (key.Caption == "，") comma = &key;
    ASSERT_NE(comma, nullptr);
    const TRegion& r = comma->Region;
    const QPoint centre = Px((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    QTest::mouseClick(window_.get(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(codes_, std::vector<int>{comma->Region.Code});
    EXPECT_EQ(comma->Region.Code, 455);
}

// A tap on a key shows that key pressed, never ink, and ends the character written before it, so
// its ink goes at once. A press that starts on a key and leaves it is writing from its first point.
TEST_F(WritingPadTest, ATapOnAKeyIsNoInkAndEndsTheCharacterBeforeIt) {
    const PrintedKey* backspace = nullptr;
    for (const PrintedKey& key : window_->Keys())
        if (key.Region.Code == 452) backspace = &key;
    ASSERT_NE(backspace, nullptr);
    const TRegion& r = backspace->Region;
    const QPoint centre = Px((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);

    QTest::mousePress(window_.get(), Qt::LeftButton, {}, Px(100, 200));
    QTest::mouseRelease(window_.get(), Qt::LeftButton, {}, Px(300, 240));
    ASSERT_TRUE(window_->ShowsInk());
    QTest::mousePress(window_.get(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(window_->PressedKey(), backspace);
    QTest::mouseMove(window_.get(), centre + QPoint(2, 1));
    QTest::mouseRelease(window_.get(), Qt::LeftButton, {}, centre + QPoint(2, 1));
    EXPECT_FALSE(window_->ShowsInk());
    EXPECT_EQ(window_->PressedKey(), nullptr);
    EXPECT_EQ(codes_, std::vector<int>{452});

    QTest::mousePress(window_.get(), Qt::LeftButton, {}, centre);
    EXPECT_FALSE(window_->ShowsInk());
    QTest::mouseMove(window_.get(), Px(300, 500));
    EXPECT_TRUE(window_->ShowsInk());
    EXPECT_EQ(window_->PressedKey(), nullptr);
    QTest::mouseRelease(window_.get(), Qt::LeftButton, {}, Px(300, 500));
    EXPECT_TRUE(window_->ShowsInk());
    EXPECT_EQ(codes_, std::vector<int>{452});
}

// The pause before the ink goes is asked at every pen-up, so that a pause changed in the settings
// holds from the next stroke on, not the one the pad started with.
TEST_F(WritingPadTest, TheInkStaysForThePauseAskedAtThatPenUp) {
    int pauseMs = 60'000;
    int asked = 0;
    window_->InkPauseMs = [&] {
        ++asked;
        return pauseMs;
    };
    QTest::mousePress(window_.get(), Qt::LeftButton, {}, Px(100, 200));
    QTest::mouseRelease(window_.get(), Qt::LeftButton, {}, Px(300, 240));
    QCoreApplication::processEvents();
    EXPECT_TRUE(window_->ShowsInk());

    pauseMs = 0;
    QTest::mousePress(window_.get(), Qt::LeftButton, {}, Px(100, 300));
    QTest::mouseRelease(window_.get(), Qt::LeftButton, {}, Px(300, 340));
    QTRY_VERIFY_WITH_TIMEOUT(!window_->ShowsInk(), 2000);
    EXPECT_EQ(asked, 2);
}

TEST_F(WritingPadTest, AClickInTheTopLeftCornerIsNotMistakenForThePenLeaving) {
    // By hand: the test library takes the point (0, 0) for "the middle of the widget".
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(0, 0), window_->mapToGlobal(QPointF(0, 0)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window_.get(), &event);
    }
    // A click lasts two reports, so that the pad controller does not take it for noise.
    const std::vector<Point> expected{{0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {0, 0, 0}};
    EXPECT_EQ(points_, expected);
}

TEST_F(WritingPadTest, AskedToStayOnTopWithoutTakingTheFocus) {
    const Qt::WindowFlags flags = window_->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_EQ(window_->windowType(), Qt::Tool);
    EXPECT_TRUE(window_->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(window_->focusPolicy(), Qt::NoFocus);
}

TEST_F(WritingPadTest, EitherEndMayGoFirst) {
    // The program may drop the pad controller before the window: the pen then writes on nothing.
    controller_.reset();
    QTest::mousePress(window_.get(), Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseRelease(window_.get(), Qt::LeftButton, {}, QPoint(60, 60));
    // And a window closed in the middle of a stroke ends the stroke at the tablet.
    WritingPad pad = CreateWritingPad();
    platform::fake::ManualClock clock;
    TPadController controller(std::move(pad.Controller), clock);
    std::vector<Point> raised;
    controller.OnPoint = [&](TPadController&, int x, int y, int s) { raised.push_back({x, y, s}); };
    pad.Window->setGeometry(40, 40, 512, 512);
    pad.Window->show();
    QTest::mousePress(pad.Window.get(), Qt::LeftButton, {}, Px(100, 200));
    QTest::mouseMove(pad.Window.get(), Px(120, 220));
    pad.Window.reset();
    ASSERT_FALSE(raised.empty());
    EXPECT_EQ(raised.back(), (Point{0, 0, 0}));
    EXPECT_EQ(raised[raised.size() - 2], (Point{120, 220, 0}));
}

// Hiding the pad before the character is done drops it, as unplugging a tablet does: the stroke
// ends at the tablet, the ink goes at once and the program is told to drop the group of writing;
// a pad hidden with nothing begun tells nobody.
TEST_F(WritingPadTest, HiddenBeforeTheCharacterIsDoneDropsItAndItsInk) {
    int abandoned = 0;
    window_->OnCharacterAbandoned = [&] { ++abandoned; };
    window_->hide();
    EXPECT_EQ(abandoned, 0);

    struct Case {
        const char* when;
        bool lift;
    };
    for (const Case c : {Case{"mid-stroke", false}, Case{"in the pause before recognition", true}}) {
        SCOPED_TRACE(c.when);
        abandoned = 0;
        window_->show();
        points_.clear();
        QTest::mousePress(window_.get(), Qt::LeftButton, {}, Px(100, 200));
        QTest::mouseMove(window_.get(), Px(300, 240));
        if (c.lift) QTest::mouseRelease(window_.get(), Qt::LeftButton, {}, Px(300, 240));
        ASSERT_TRUE(window_->ShowsInk());
        window_->hide();
        EXPECT_EQ(abandoned, 1);
        EXPECT_FALSE(window_->ShowsInk());
        ASSERT_FALSE(points_.empty());
        EXPECT_EQ(points_.back(), (Point{0, 0, 0})) << "the stroke did not end at the tablet";
    }
}

TEST(WritingPadFallback, ARealTabletIsTakenBeforeThePad) {
    using platform::virtualhid::ChainedHidDeviceController;
    using platform::virtualhid::LocalHidDeviceController;
    ConfigFolder config;
    for (const bool tabletPlugged : {true, false}) {
        auto usb = std::make_unique<LocalHidDeviceController>();
        // Stands in for a real tablet: the same model, from the component asked first.
        auto tablet = std::make_shared<WritingPadTablet>();
        if (tabletPlugged) usb->Plug(tablet);
        WritingPad pad = CreateWritingPad();
        platform::fake::ManualClock clock;
        TPadController controller(
            std::make_unique<ChainedHidDeviceController>(std::move(usb), std::move(pad.Controller)), clock);
        int touching = 0;
        controller.OnPoint = [&](TPadController&, int x, int y, int) { touching += x != 0 || y != 0; };
        EXPECT_TRUE(controller.Attached());
        EXPECT_EQ(tablet->HasInputSink(), tabletPlugged);
        EXPECT_EQ(pad.Window->InUse(), !tabletPlugged);
        pad.Window->show();
        QTest::mouseClick(pad.Window.get(), Qt::LeftButton, {}, QPoint(100, 100));
        EXPECT_EQ(touching, tabletPlugged ? 0 : 2) << tabletPlugged;
    }
}

TEST(WritingPadPlacement, ComesBackWhereTheUserLeftIt) {
    ConfigFolder config;
    auto first = CreateWritingPad().Window;
    first->setGeometry(120, 90, 300, 260);
    first->SavePlacement();
    auto second = CreateWritingPad().Window;
    EXPECT_EQ(second->geometry(), QRect(120, 90, 300, 260));
}

TEST(WritingPadPlacement, AnUnusablePlacementGivesTheDefault) {
    const char* const files[] = {
        "[WritingPad]\nLeft=10\nTop=10\nWidth=abc\nHeight=300\n",
        "[WritingPad]\nLeft=10\nTop=10\nWidth=20\nHeight=300\n",        // too small to write in
        "[WritingPad]\nLeft=90000\nTop=90000\nWidth=300\nHeight=300\n", // on no screen
        "[WritingPad]\nLeft=10\nTop=10\nHeight=300\n",
    };
    for (const char* text : files) {
        ConfigFolder config;
        std::ofstream(config.File(kPadPlacementFile)) << text;
        auto window = CreateWritingPad().Window;
        EXPECT_EQ(window->size(), QSize(WritingPadWindow::kDefaultSide, WritingPadWindow::kDefaultSide)) << text;
        EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().intersects(window->geometry())) << text;
    }
}

// A FIFO would hang the start, /dev/zero would fill the memory; a folder cannot be read or
// replaced. Each reads as no placement, and the mouse-only user still gets the pad.
TEST(WritingPadPlacement, ASpecialFileInItsPlaceGivesThePadAtItsDefault) {
    const std::function<void(const std::string&)> damages[] = {
        [](const std::string& path) { std::filesystem::create_directory(path); },
        [](const std::string& path) { ::mkfifo(path.c_str(), 0600); },
        [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
        [](const std::string& path) {
            std::ofstream(path) << "[WritingPad]\nLeft=10\nTop=10\nWidth=300\nHeight=300\n";
            std::filesystem::resize_file(path, std::uintmax_t{1} << 31);
        },
    };
    for (const auto& damage : damages) {
        ConfigFolder config;
        damage(config.File(kPadPlacementFile));
        auto window = CreateWritingPad().Window;
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->size(), QSize(WritingPadWindow::kDefaultSide, WritingPadWindow::kDefaultSide));
        window->SavePlacement(); // refused with a log line, never a hang or a throw
    }
}

TEST(WritingPadKeys, AreTheBlankLayoutsHandwritingKeysWithTheirCaptions) {
    ConfigFolder folder;
    std::ofstream(folder.File("Setting.dat"), std::ios::binary)
        << "~MR\r\n10 10 90 90 455 X\r\n"
           "~ M\r\n10 10 90 90 451 Y\r\n"
           "~ R\r\n"
           "16 864 97 936 455 \xA3\xAC\r\n"   // GBK "，"
           "106 864 187 936 456\r\n"          // no caption: the code stands in
           "106 864 187 936 999 # a note\r\n" // a note line is no key
           "~ S\r\n1 1 2 2 100 Z\r\n";
    const auto keys = ReadPrintedKeys(folder.File(""));
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].Region, (TRegion{16, 864, 97, 936, 455}));
    EXPECT_EQ(keys[0].Caption, "，");
    EXPECT_EQ(keys[1].Region, (TRegion{106, 864, 187, 936, 456}));
    EXPECT_EQ(keys[1].Caption, "456");
}

} // namespace
} // namespace scribo
