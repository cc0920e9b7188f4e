// The signature windows on the offscreen platform: what the buttons raise, and what the surface shows.

#include "testing/OffscreenWidgetsApp.h"
#include "core/CommandCodes.h"
#include "penfunc/forms/TSignOnForm.h"
#include "penfunc/forms/TSignToolForm.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace scribo {
namespace {

// The clicks go through Qt's own event delivery. The code of SendBtn must still be missing right
// after its click and arrive once the form's timer has run, while the two SpeedButtons must have
// raised theirs by the time mouseClick returns.
TEST(SignToolForm, EachButtonRaisesItsCodeAndSendWaitsForTheClickToFinish) {
    struct Case {
        const char* button;
        int code;
        bool delayed;
    };
    const Case cases[] = {
        {"SendBtn", cmSignSend, true}, {"SpeedButton2", cmSignClear, false}, {"SpeedButton3", cmSignExit, false}};
    TSignToolForm form;
    std::vector<int> raised;
    form.OnCommand = [&](int code) { raised.push_back(code); };
    form.Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The cases share this vector, so it is emptied first; otherwise the wait below would
        // succeed on the code left by the button before.
        raised.clear();
        auto* button = form.findChild<QPushButton*>(c.button);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        // One comparison covers both kinds of button: nothing raised yet if delayed, something
        // raised already if not.
        EXPECT_EQ(raised.empty(), c.delayed);
        // 2000 ms is only an upper limit. The send delay is 100 ms, and for the other two buttons
        // the condition already holds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !raised.empty(); }, 2000));
        EXPECT_EQ(raised, std::vector<int>{c.code});
    }
}

TEST(SignToolForm, NeverTakesTheFocusAndSendCanBeDisabled) {
    TSignToolForm form;
    EXPECT_EQ(form.size(), QSize(258, 134));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    for (auto* button : form.findChildren<QPushButton*>()) EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    form.SetSendEnabled(false);
    EXPECT_FALSE(form.SendEnabled());
    std::vector<int> raised;
    form.OnCommand = [&](int code) { raised.push_back(code); };
    QTest::mouseClick(form.findChild<QPushButton*>("SendBtn"), Qt::LeftButton);
    // Three times the send delay, 300 ms, so a timer started in spite of the disabled button would
    // have fired by now.
    QTest::qWait(3 * TSignToolForm::kSendDelayMs);
    EXPECT_TRUE(raised.empty());
}

TEST(SignOnForm, PaintBackgroundWipesTheInkAndAPressAsksForTheToolWindow) {
    TSignOnForm form;
    std::vector<int> raised;
    form.OnCommand = [&](int code) { raised.push_back(code); };
    form.CaptureScreen();
    form.Show();
    // Painted once before the sample is taken, so that background holds the colour the second call
    // has to restore.
    form.PaintBackground();
    platform::Canvas& canvas = form.InkCanvas();
    // 50,50 is the centre of the ellipse drawn below from 40,40 to 60,60, so the ink is sure to
    // cover it.
    const platform::Colour background = canvas.Pixel({50, 50});
    canvas.SetBrushColour(platform::Rgb(200, 0, 0));
    canvas.SetPenColour(platform::Rgb(200, 0, 0));
    canvas.FillEllipse({40, 40, 60, 60});
    EXPECT_NE(canvas.Pixel({50, 50}), background);
    form.PaintBackground();
    EXPECT_EQ(canvas.Pixel({50, 50}), background);

    QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(300, 300));
    // Comparing the whole vector also shows that capturing, showing and painting raised nothing
    // before the press.
    EXPECT_EQ(raised, std::vector<int>{cmSignFocus});
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
}

TEST(SignOnForm, HoldsTheScreenImagesOnlyFromTheCaptureUntilHidden) {
    TSignOnForm form;
    EXPECT_FALSE(form.HoldsCanvas());
    EXPECT_TRUE(form.BackImage().isNull());
    form.CaptureScreen();
    form.Show();
    form.PaintBackground();
    EXPECT_TRUE(form.HoldsCanvas());
    EXPECT_FALSE(form.BackImage().isNull());

    // Hiding has to drop both the ink canvas and the captured image while the form itself lives
    // on.
    form.Hide();
    EXPECT_FALSE(form.HoldsCanvas());
    EXPECT_TRUE(form.BackImage().isNull());
    form.PaintBackground(); // the mode's reset while hidden makes nothing
    EXPECT_FALSE(form.HoldsCanvas());
}

} // namespace
} // namespace scribo
