// The wizard in its window (offscreen) against the tablet simulator running as its own process:
// the two dots pressed with the pen, a key tapped, and the stored record checked with the input
// program's own mapping.
#include "pad/MapPoint.h"
#include "padwright/TVirtualButtonForm.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/virtualhid/VirtualHidDeviceController.h"
#include "testing/SimulatorProcess.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace scribo {
namespace {

using testing::SimulatorProcess;

class PadwrightWithSimulator : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        app_ = std::make_unique<QApplication>(argc_, argv_);
        char pattern[] = "/tmp/scribo-padwright-sim-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = std::string(pattern) + "/";
        sim_ = std::make_unique<SimulatorProcess>(std::vector<std::string>{
            TABLETSIM_PATH, "--socket", folder_ + "tablet.sock", "--ink", "/dev/null", "--rate", "1000", "--plug"});
        ASSERT_TRUE(Wait([&] { return sim_->Said("listening"); }));
        loop_ = std::make_unique<platform::qt::QtEventLoop>();
        hid_ = std::make_unique<platform::virtualhid::VirtualHidDeviceController>(*loop_, folder_ + "tablet.sock");
        form_ = std::make_unique<TVirtualButtonForm>(*hid_, *loop_, std::string{}, folder_);
        form_->show();
    }
    void TearDown() override {
        form_.reset();
        hid_.reset();
        loop_.reset();
        sim_.reset();
        app_.reset();
        std::filesystem::remove_all(folder_);
    }

    bool Wait(const std::function<bool()>& done) {
        return testing::WaitFor(done, [] { QCoreApplication::processEvents(); });
    }
    // Sends a command and waits until the simulator has played all its reports and the wizard
    // has seen the state that follows them.
    bool Play(const std::string& command, const std::function<bool()>& after) {
        sim_->Send(command);
        return Wait([&] { return sim_->Said("played"); }) && Wait(after);
    }
    PositioningWizard& Wizard() { return form_->Wizard(); }

    int argc_ = 1;
    char name_[10] = "padwright";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
    std::string folder_;
    std::unique_ptr<SimulatorProcess> sim_;
    std::unique_ptr<platform::qt::QtEventLoop> loop_;
    std::unique_ptr<platform::virtualhid::VirtualHidDeviceController> hid_;
    std::unique_ptr<TVirtualButtonForm> form_;
};

TEST_F(PadwrightWithSimulator, DotsHeldWithThePenGiveARecordThatMapsThemToTheirPrintedPlaces) {
    ASSERT_TRUE(Wait([&] { return Wizard().HasTablet(); }));
    form_->findChild<QPushButton*>("TypeSelectBtn")->click();
    ASSERT_TRUE(Wait([&] { return sim_->Said("seeded"); }));
    ASSERT_TRUE(Wait([&] { return Wizard().Screen().SerPanel == "请用笔点 书写区左下角红点 并保持点击动作"; }));

    ASSERT_TRUE(Play("hold lower-left 50", [&] { return Wizard().Phase() == 2 && Wizard().Count() == 0; }));
    ASSERT_TRUE(Play("hold upper-right 50", [&] { return Wizard().Testing(); }));
    EXPECT_EQ(form_->findChild<QTabWidget*>("suiPageControl1")->currentIndex(), 2);

    // The comma key lit its panel while the pen was on it; the lift put the button face back.
    // "played" comes when the reports are sent, not when the lift is handled: a loaded machine may
    // still show the key lit then.
    const auto faceBack = [&] {
        return form_->findChild<QLabel*>("BtnPanel0")->palette().color(QPalette::Window) != QColor(Qt::red);
    };
    EXPECT_TRUE(Play("tap ，", [&] { return Wizard().LitPanel() == 0 && faceBack(); }));

    form_->findChild<QPushButton*>("ConfirmBtn")->click();
    EXPECT_FALSE(form_->isVisible());
    const TCalibration record = ReadCalibration(folder_);
    ASSERT_FALSE(record.Missing);
    EXPECT_EQ(record.LayoutType, 'M');

    // Where the simulator put the dots (its default area 159,383..1356,1316), mapped as the input
    // program maps every point: the shipped layout's reference positions (16, 1008), (1008, 0).
    auto raw = [](int x, int y) { return RawPoint{159 + x * (1356 - 159) / 1024, 383 + y * (1316 - 383) / 1024}; };
    const auto lowerLeft = MapPoint(raw(16, 1008), record, false);
    const auto upperRight = MapPoint(raw(1008, 0), record, false);
    ASSERT_TRUE(lowerLeft && upperRight);
    EXPECT_NEAR(lowerLeft->X, 16, 1);
    EXPECT_NEAR(lowerLeft->Y, 1008, 1);
    EXPECT_NEAR(upperRight->X, 1008, 1);
    EXPECT_NEAR(upperRight->Y, 0, 1);
}

} // namespace
} // namespace scribo
