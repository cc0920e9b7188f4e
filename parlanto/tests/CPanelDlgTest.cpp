#include "testing/OffscreenWidgetsApp.h"
#include "parlanto/app/CPanelDlg.h"
#include "parlanto/app/CReadDlg.h"
#include "parlanto/app/CSettingsSheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QTabWidget>
#include <QMouseEvent>
#include <QStyle>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace scribo {

namespace {

struct Panel {
    VoiceSettings settings;
    PanelState state;
    std::vector<ThreadMessage> posted;
    std::unique_ptr<CPanelDlg> panel;

    Panel() {
        panel = std::make_unique<CPanelDlg>(
            settings, state, [this](ThreadMessage m) { posted.push_back(m); }, [](int) { return std::string("ab"); });
        panel->show();
    }
    // Presses at the centre of cell, moves the mouse by (dx, dy) and releases there.
    void Drag(int cell, int dx, int dy) {
        const QPoint at(cell * panel->CellSize() + panel->CellSize() / 2, panel->CellSize() / 2);
        const QPoint to = at + QPoint(dx, dy);
        // Global positions are taken before the panel moves, as the mouse sees them.
        const QPointF globalAt = panel->mapToGlobal(QPointF(at)), globalTo = panel->mapToGlobal(QPointF(to));
        Send(QEvent::MouseButtonPress, at, globalAt, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseMove, to, globalTo, Qt::NoButton, Qt::LeftButton);
        const QPointF local = panel->mapFromGlobal(globalTo);
        Send(QEvent::MouseButtonRelease, local, globalTo, Qt::LeftButton, Qt::NoButton);
    }
    void Send(QEvent::Type type, QPointF local, QPointF global, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, local, global, button, buttons, {});
        QApplication::sendEvent(panel.get(), &e);
    }
};

} // namespace

TEST(CPanelDlg, SmallMovesClickAndLargerOnesDragThePanel) {
    struct Case {
        int dx, dy;
        bool toggles;
    };
    for (const Case c : {Case{0, 0, true}, Case{4, -4, true}, Case{5, 0, false}, Case{0, -5, false}}) {
        Panel p;
        const QPoint before = p.panel->pos();
        p.Drag(2, c.dx, c.dy);
        EXPECT_EQ(p.state.PauseOn, c.toggles ? 1 : 0) << c.dx << "," << c.dy;
        EXPECT_EQ(p.panel->pos() == before, c.toggles) << c.dx << "," << c.dy;
    }
}

TEST(CPanelDlg, CellsSwitchModesAndPause) {
    Panel p;
    EXPECT_EQ(p.state.PromptOn, 1); // prompting runs from the start
    p.panel->ToggleCell(1);         // reading replaces prompting
    EXPECT_EQ(p.state.PromptOn, 0);
    EXPECT_EQ(p.state.ReadOn, 1);
    p.panel->ToggleCell(1); // and switching it off leaves no mode
    p.panel->ToggleCell(2);
    p.panel->ToggleCell(2);
    ASSERT_EQ(p.posted.size(), 4u);
    EXPECT_EQ(p.posted[0].Message, VM_SETMODE);
    EXPECT_EQ(p.posted[0].WParam, MODE_READ);
    EXPECT_EQ(p.posted[0].Text, "ab"); // the text to read goes with the mode
    EXPECT_EQ(p.posted[1].WParam, MODE_NONE);
    EXPECT_EQ(p.posted[2].Message, VM_PAUSE);
    EXPECT_EQ(p.posted[3].Message, VM_RESUME);
}

// A read that ends by itself or through the window's ✕ hands back to prompting, so that what
// Scribo types is spoken again; a user who had switched prompting off before reading keeps it off.
TEST(CPanelDlg, ClosingOrFinishingTheReadReturnsToTheModeBeforeIt) {
    struct Case {
        const char* name;
        bool promptBefore;
        std::function<void(CReadDlg&)> end;
    };
    const auto finish = [](CReadDlg& window) {
        window.ReadFinished(); // from the read worker's thread: arrives through the event loop
        QCoreApplication::processEvents();
    };
    const auto close = [](CReadDlg& window) { window.close(); };
    for (const Case& c : {Case{"closed", true, close}, Case{"finished", true, finish},
                          Case{"closed with prompting off", false, close}}) {
        SCOPED_TRACE(c.name);
        Panel p;
        if (!c.promptBefore) p.panel->ToggleCell(0);
        p.panel->ToggleCell(1);
        p.panel->ReadWindow()->show();
        p.posted.clear();
        c.end(*p.panel->ReadWindow());
        EXPECT_EQ(p.state.ReadOn, 0);
        EXPECT_EQ(p.state.PromptOn, c.promptBefore ? 1 : 0);
        ASSERT_EQ(p.posted.size(), 1u);
        EXPECT_EQ(p.posted[0].Message, VM_SETMODE);
        EXPECT_EQ(p.posted[0].WParam, c.promptBefore ? MODE_PROMPT : MODE_NONE);
    }
}

// Without a sound device the panel says so instead of looking ready: no cell lit, the reason in
// its tip, one notice, and clicks on 提 and 读 switch nothing on.
TEST(CPanelDlg, WithoutSoundTheCellsStayOffAndTheReasonIsShownOnce) {
    Panel p;
    std::vector<QString> notices;
    p.panel->ShowNotice = [&](const QString& text) { notices.push_back(text); };
    p.panel->SetSoundUnavailable("cannot open audio device default");
    p.panel->SetSoundUnavailable("cannot open audio device default");
    EXPECT_EQ(p.state.PromptOn, 0);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices[0].contains("cannot open audio device default"));
    EXPECT_TRUE(p.panel->toolTip().contains("cannot open audio device default"));
    p.posted.clear();
    p.panel->ToggleCell(0);
    p.panel->ToggleCell(1);
    EXPECT_EQ(p.state.PromptOn, 0);
    EXPECT_EQ(p.state.ReadOn, 0);
    EXPECT_TRUE(p.posted.empty());
    EXPECT_FALSE(p.panel->ReadWindow()->isVisible());
}

TEST(CPanelDlg, PostedTextBytesGoToTheSpeechThreadAndDestroyEnds) {
    Panel p;
    bool exit = false;
    QObject::connect(p.panel.get(), &CPanelDlg::ExitRequested, [&] { exit = true; });
    p.panel->DeliverPostedMessage({VM_SPEAKBYTE, 0xD6, 0});
    p.panel->DeliverPostedMessage({VM_SPEAKBYTE, 0xD0, 20});
    ASSERT_EQ(p.posted.size(), 2u);
    EXPECT_EQ(p.posted[1].Message, VM_SPEAKBYTE);
    EXPECT_EQ(p.posted[1].WParam, 0xD0);
    EXPECT_EQ(p.posted[1].LParam, 20);
    EXPECT_FALSE(exit);
    p.panel->DeliverPostedMessage({WM_DESTROY_MESSAGE, 0, 0});
    EXPECT_TRUE(exit);
    EXPECT_EQ(p.panel->windowTitle(), "Vocalis Corvane");
}

TEST(CPanelDlg, PanelTypesSetTheCellSizeAndMenuCommandsFollowTheirRules) {
    Panel p;
    EXPECT_EQ(p.panel->size(), QSize(66, 22));
    p.panel->RunCommand(32777); // large icons
    EXPECT_EQ(p.panel->size(), QSize(120, 40));
    EXPECT_EQ(p.settings.WindowType, 1);
    EXPECT_TRUE(p.panel->PopupMenu()->findChild<QAction*>("cmd32777")->isChecked());
    p.panel->RunCommand(32784); // tray icon: there is no system tray here, so the type stays
    EXPECT_EQ(p.settings.WindowType, 1);
    EXPECT_TRUE(p.panel->isVisible());
    p.panel->RunCommand(32780); // prompting after another input method clears the standard one
    EXPECT_EQ(p.settings.RemindTPAfter, 1);
    EXPECT_EQ(p.settings.RemindAfter, 0);
    p.panel->ConfirmExitQuestion = [] { return false; };
    bool exit = false;
    QObject::connect(p.panel.get(), &CPanelDlg::ExitRequested, [&] { exit = true; });
    p.panel->RunCommand(57665);
    EXPECT_FALSE(exit);
}

TEST(CPanelDlg, PlacedAtTheTopRightOfTheTargetWindow) {
    Panel p;
    p.panel->PlacePanel(QRect(100, 200, 400, 300)); // right edge 499
    const int small = p.panel->style()->pixelMetric(QStyle::PM_SmallIconSize);
    EXPECT_EQ(p.panel->pos(), QPoint(500 - 4 * small - 66, 199));
}

TEST(CSettingsSheet, RemindChoicesExcludeEachOtherAndOkWritesOnlyShownPages) {
    VoiceSettings settings;
    VoiceLibInfo current;
    CSettingsSheet sheet(settings, current, "/nonexistent/", 1);
    auto* remind = sheet.Pages()->widget(1);
    auto* after = remind->findChild<QCheckBox*>("c1003");
    auto* tpAfter = remind->findChild<QCheckBox*>("c1006");
    ASSERT_TRUE(after && tpAfter);
    EXPECT_TRUE(after->isChecked());
    tpAfter->setChecked(true);
    EXPECT_FALSE(after->isChecked());
    // A change on a page never shown is not written back.
    sheet.Pages()->widget(0)->findChild<QCheckBox*>("c1005")->setChecked(true);
    sheet.accept();
    EXPECT_EQ(settings.RemindTPAfter, 1);
    EXPECT_EQ(settings.RemindAfter, 0);
    EXPECT_EQ(settings.AutoPos, 0);
}

TEST(CSettingsSheet, OpensOnTheAskedPageAndLabelsSpeeds) {
    VoiceSettings settings;
    VoiceLibInfo current;
    CSettingsSheet sheet(settings, current, "/nonexistent/", 3);
    EXPECT_EQ(sheet.Pages()->currentWidget()->objectName(), "CLibPage");
    EXPECT_EQ(SpeedLabel(40), "快40%");
    EXPECT_EQ(SpeedLabel(-20), "慢20%");
    EXPECT_EQ(SpeedLabel(0), "相同");
}

} // namespace scribo
