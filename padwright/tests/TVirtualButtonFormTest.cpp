// The wizard's window offscreen, found and driven by object name, on a fake tablet.
#include "testing/OffscreenWidgetsApp.h"
#include "padwright/TVirtualButtonForm.h"
#include "padwright/tests/WizardFixture.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace scribo {
namespace {

using testing::FakeHidDevice;
using testing::kLowerLeftDot;
using testing::kUpperRightDot;
using testing::RawOf;

// Each test gets its own form on the fixture's fake HID controller, manual clock and private
// folder. Tests act only through widgets looked up by object name and through simulated pen
// reports, so renaming a widget in the form breaks them.
class VirtualButtonFormTest : public ::testing::Test, public testing::WizardFixture {
protected:
    void SetUp() override {
        form_ = std::make_unique<TVirtualButtonForm>(hid, clock, std::string{}, ConfigFolder());
        form_->show();
    }

    // A failed lookup is recorded with the widget's name but does not stop the test, and the null
    // pointer is still returned. A helper that goes on to use it, such as Click, then crashes, so
    // the logged name is the clue.
    template <class T> T* Find(const char* name) {
        T* w = form_->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void Click(const char* name) { Find<QPushButton>(name)->click(); }
    int Page() { return Find<QTabWidget>("suiPageControl1")->currentIndex(); }
    // The temporary string lives until the whole return expression is done, so the pointer from
    // c_str() stays valid during the lookup.
    QLabel* Panel(int n) { return Find<QLabel>(("BtnPanel" + std::to_string(n)).c_str()); }
    bool PanelIsRed(int n) { return Panel(n)->palette().color(QPalette::Window) == QColor(Qt::red); }
    std::vector<QString> ErrorBoxes() {
        std::vector<QString> texts;
        for (auto* box : form_->findChildren<QMessageBox*>("ErrorBox")) texts.push_back(box->text());
        return texts;
    }

    // As a member of the derived class it is destroyed before the fixture base, so the form goes
    // away while hid, clock and the folder still exist.
    std::unique_ptr<TVirtualButtonForm> form_;
};

TEST_F(VirtualButtonFormTest, PagesFollowTheWizardOnlyAndConfirmWaitsForTheTestPage) {
    EXPECT_EQ(form_->windowTitle(), "功能按键定位和测试中心");
    EXPECT_EQ(Find<QPushButton>("ConfirmBtn")->text(), "完  成");
    EXPECT_FALSE(Find<QPushButton>("BackTypeSelectBtn")->isEnabled());
    EXPECT_EQ(Find<QLabel>("SerPanel")->text(), "请插入手写板");

    // Setting the index from outside the wizard must not stick: the form is expected to be back on
    // page 0 straight away.
    Find<QTabWidget>("suiPageControl1")->setCurrentIndex(2); // the user clicks another tab
    EXPECT_EQ(Page(), 0);

    Click("TypeSelectBtn");
    EXPECT_EQ(Page(), 1);
    EXPECT_FALSE(Find<QPushButton>("TypeSelectBtn")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("ConfirmBtn")->isEnabled());
    Find<QTabWidget>("suiPageControl1")->setCurrentIndex(0);
    EXPECT_EQ(Page(), 1);

    Click("BackTypeSelectBtn");
    EXPECT_EQ(Page(), 0);
    EXPECT_TRUE(Find<QPushButton>("TypeSelectBtn")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("BackTypeSelectBtn")->isEnabled());
}

TEST_F(VirtualButtonFormTest, NetworkTabletFromTypeToTestPageAndStored) {
    FakeHidDevice& tablet = Plug(kPad_8f2_6370);
    Find<QRadioButton>("RadioType1")->click();
    Click("TypeSelectBtn");
    EXPECT_EQ(Find<QLabel>("SerPanel")->palette().color(QPalette::WindowText), QColor(Qt::red));

    // 30 reports show as 29, and the 20 that follow bring this dot to the 50 that the second dot
    // also gets.
    Hold(tablet, kLowerLeftDot, 30);
    EXPECT_EQ(Find<QProgressBar>("TotalProgressBar")->value(), 29);
    EXPECT_EQ(Find<QLabel>("TotalProgressLabel")->text(), "当前进度 29%");
    Hold(tablet, kLowerLeftDot, 20);
    Lift(tablet);
    Hold(tablet, kUpperRightDot, 50);
    Lift(tablet);
    // A fatal check, because the panel and pen checks below make sense only on the test page.
    ASSERT_EQ(Page(), 2);
    EXPECT_TRUE(Find<QPushButton>("ConfirmBtn")->isEnabled());
    EXPECT_EQ(form_->focusWidget(), Find<QPushButton>("ConfirmBtn"));

    EXPECT_EQ(Panel(12)->text(), "互联网");
    EXPECT_EQ(Panel(13)->text(), "邮件");
    EXPECT_TRUE(Panel(12)->isVisible());
    EXPECT_FALSE(Panel(14)->isVisible());
    EXPECT_FALSE(Panel(15)->isVisible());

    // The point becomes raw (200 + 88, 300 + 980) = (288, 1280). Panel 0 is red only while the pen
    // is there, and its neighbour must stay unchanged.
    Hold(tablet, RawOf(88, 980), 3); // the comma key of layout Q
    EXPECT_TRUE(PanelIsRed(0));
    EXPECT_FALSE(PanelIsRed(1));
    Lift(tablet);
    EXPECT_FALSE(PanelIsRed(0));

    Click("ConfirmBtn");
    EXPECT_FALSE(form_->isVisible());
    EXPECT_FALSE(hid.IsCheckedOut(tablet)) << "closing gives the tablet back";
    EXPECT_EQ(ReadCalibration(ConfigFolder()).LayoutType, 'Q');
}

TEST_F(VirtualButtonFormTest, UnplugOnTheTestPageAndErrorsInABox) {
    FakeHidDevice& tablet = Plug(kPad_8f2_6370);
    Click("TypeSelectBtn");
    Hold(tablet, kLowerLeftDot, 50);
    Lift(tablet);
    Hold(tablet, kUpperRightDot, 50);
    Lift(tablet);
    ASSERT_EQ(Page(), 2);

    hid.Unplug(tablet);
    EXPECT_EQ(Page(), 0);
    EXPECT_FALSE(Find<QPushButton>("ConfirmBtn")->isEnabled());
    for (int n = 0; n < TShowButtons::kPanelCount; ++n) EXPECT_FALSE(Panel(n)->isVisible()) << n;

    FakeHidDevice& refusing = Plug(kPad_8f2_6370);
    // Set before the click, because the error box is expected as soon as Click returns.
    refusing.failingSets = {1, 2};
    Click("TypeSelectBtn");
    EXPECT_EQ(ErrorBoxes(), std::vector<QString>{"SetFeature Fail!"});
    EXPECT_EQ(Page(), 1) << "the window goes on";

    Click("Button1");
    EXPECT_FALSE(form_->isVisible());
    // Although the first tablet got as far as the test page, leaving through Button1 stores no
    // record; compare the test above, where ConfirmBtn does.
    EXPECT_TRUE(ReadCalibration(ConfigFolder()).Missing);
}

} // namespace
} // namespace scribo
