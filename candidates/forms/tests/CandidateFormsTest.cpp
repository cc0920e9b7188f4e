// The candidate windows offscreen, driven by object name as a user would click them.

#include "testing/OffscreenWidgetsApp.h"
#include "candidates/forms/TLXResultForm.h"
#include "candidates/forms/TMainResultForm.h"
#include "core/CommandCodes.h"
#include "platform/Gbk.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace scribo;
using namespace scribo::forms;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The windows take GBK while the literals here are UTF-8.
std::string G(const char* utf8) { return platform::Utf8ToGbk(utf8); }

// A missing control is reported by name. EXPECT is needed because ASSERT cannot be used in a
// function that returns a value.
template <typename T> T* Child(QWidget& form, const char* name) {
    T* child = form.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Records the codes a window raises, hover codes apart.
template <typename Form> class Clicks : public ::testing::Test {
protected:
    void SetUp() override {
        // Simulated clicks can bring pointer moves with them, so hover codes are only counted and
        // never disturb the exact lists compared below.
        form_.OnCommand = [this](int code) {
            if (code == cmCandidateHover) {
                ++hovers_;
            } else {
                codes_.push_back(code);
            }
        };
        form_.show();
    }
    // Taking the codes empties the list, so each check sees just what was raised since the one
    // before.
    std::vector<int> Take() { return std::exchange(codes_, {}); }

    Form form_;
    std::vector<int> codes_;
    int hovers_ = 0;
};

using MainWindow = Clicks<TMainResultForm>;
using WordWindow = Clicks<TLXResultForm>;

TEST_F(MainWindow, SitsAtTheRightEdgeWithTheAssociationWindowBesideIt) {
    TLXResultForm words;
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    // On a screen 800 wide the main window starts at 750 and ends at 792. The association window
    // starts at 644 and is 106 wide, so it ends at 750, exactly where the main window begins.
    EXPECT_EQ(form_.geometry(), QRect(screenWidth - 50, 120, 42, 318));
    EXPECT_EQ(words.geometry(), QRect(screenWidth - 156, 120, 106, 185));
    EXPECT_TRUE(form_.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(form_.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(words.windowFlags() & Qt::WindowDoesNotAcceptFocus);
}

TEST_F(MainWindow, ThreeCandidatesLeaveTheLastTwoButtonsEmpty) {
    form_.ShowCandidates(G("我们好"));
    const char* expected[] = {"我", "们", "好", "", ""};
    // Starts with fewer candidates than buttons: items 4 and 5 do not exist and must come out as
    // empty captions.
    for (int i = 0; i < 5; ++i) {
        const std::string name = "ResultBtn" + std::to_string(i + 1);
        EXPECT_EQ(Child<QToolButton>(form_, name.c_str())->text(), QString::fromUtf8(expected[i])) << name;
    }
    form_.ShowCandidates(G("一二三四五六七"));
    // Seven candidates fill all five buttons, and the fifth shows the fifth; the last two have no
    // button.
    EXPECT_EQ(Child<QToolButton>(form_, "ResultBtn5")->text(), QString::fromUtf8("五"));
    form_.ClearCandidates();
    EXPECT_TRUE(Child<QToolButton>(form_, "ResultBtn1")->text().isEmpty());
}

TEST_F(MainWindow, EveryButtonAndMenuItemRaisesItsCode) {
    const struct {
        const char* name;
        const char* hint;
        int code;
    } buttons[] = {
        {"ResultBtn1", "", cmPick1},
        {"ResultBtn5", "", cmPick5},
        {"ResultBtn6", "切换识别结果", cmNextPage},
        {"SetupBtn", "设置中心", cmSettingsButton},
        {"SignBtn", "签名", cmSignatureButton},
        {"MinBtn", "缩小", cmHideButton},
        {"Pen_Mouse_btn", "笔/鼠标 状态", cmToggleMode},
        {"DeleteBtn", "删除", cmDelete},
        {"BackBtn", "退格", cmBackspace},
        {"SpaceBtn", "空格", cmSpace},
        {"ReturnBtn", "回车", cmEnter},
    };
    for (const auto& b : buttons) {
        auto* button = Child<QToolButton>(form_, b.name);
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(b.hint)) << b.name;
        QTest::mouseClick(button, Qt::LeftButton);
        // Exactly one code must arrive per click, so a button wired twice or to a second row fails
        // as well as one with the wrong code.
        EXPECT_THAT(Take(), ElementsAre(b.code)) << b.name;
    }

    const struct {
        const char* name;
        const char* caption;
        int code;
    } menu[] = {{"N1", "系统设置", cmSettingsMenu}, {"N7", "教我写字", cmTeachMenu},
                {"N2", "版权信息", cmAboutMenu},    {"N3", "签名", cmSignatureMenu},
                {"N4", "缩到最小", cmHideMenu},     {"N6", "功能键定位", cmPositionKeys},
                {"N5", "退出", cmExitMenu}};
    const QList<QAction*> actions = form_.PopupMenuMain->actions();
    // Stops the test on a different count, because the loop below indexes the actions by the size
    // of the expected table.
    ASSERT_EQ(actions.size(), static_cast<int>(std::size(menu)));
    for (std::size_t i = 0; i < std::size(menu); ++i) {
        QAction* action = actions[static_cast<int>(i)];
        // Index by index, this also fixes the display order, in which N7 stands second and N6
        // before N5.
        EXPECT_EQ(action->objectName(), menu[i].name);
        EXPECT_EQ(action->text(), QString::fromUtf8(menu[i].caption));
        // Triggering the action reaches the menu's handler without the menu being opened.
        action->trigger();
        EXPECT_THAT(Take(), ElementsAre(menu[i].code)) << menu[i].name;
    }
}

// With the writing pad there is no signature mode to enter: neither its button nor its menu item
// is offered, and the rest of the menu stays.
TEST_F(MainWindow, WithoutSignatureItsButtonAndMenuItemAreLeftOut) {
    form_.LeaveOutSignature();
    // Showing the window again must not bring the button back: a child hidden explicitly stays
    // hidden when its parent is shown.
    form_.show();
    EXPECT_FALSE(form_.findChild<QToolButton*>("SignBtn")->isVisible());
    QStringList offered;
    for (QAction* item : form_.PopupMenuMain->actions())
        if (item->isVisible()) offered << item->text();
    // Six of the seven captions remain, in their old order.
    EXPECT_EQ(offered.join(" "), QString::fromUtf8("系统设置 教我写字 版权信息 缩到最小 功能键定位 退出"));
}

TEST_F(MainWindow, PenModeChoosesThePenOrMouseGlyph) {
    auto* button = Child<QToolButton>(form_, "Pen_Mouse_btn");
    // The constructor starts in pen mode, so mouse comes first; each of the two calls then has to
    // change the property.
    form_.SetPenMode(0);
    EXPECT_EQ(button->property("PenMode").toString(), "FMOUSE");
    // Uses 2 rather than 1 to show that any mode other than 0 means pen.
    form_.SetPenMode(2);
    EXPECT_EQ(button->property("PenMode").toString(), "FPEN");
}

TEST_F(MainWindow, PointerOverAnyControlRaisesHover) {
    // No button is held, as when the pointer merely passes over.
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // Sent straight to a child button, so the hover has to come from the watch on the controls and
    // not from the window itself.
    QApplication::sendEvent(Child<QToolButton>(form_, "ResultBtn3"), &move);
    // At least one, since the window system may add moves of its own.
    EXPECT_GE(hovers_, 1);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(MainWindow, DraggingTheBackgroundMovesOnlyThatWindow) {
    // The second window is there to show that a drag is not passed on to it.
    TLXResultForm words;
    words.show();
    const QPoint mainAt = form_.pos(), wordsAt = words.pos();
    QWidget* skin = form_.QZSkin;
    auto send = [skin](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
        // The position inside the picture is worked out anew for each event, because the window
        // has moved since the last one. A move names no changed button, only the buttons held.
        QMouseEvent event(type, QPointF(skin->mapFromGlobal(global)), QPointF(global),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(skin, &event);
    };
    const QPoint start = form_.mapToGlobal(QPoint(32, 12));
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(QEvent::MouseMove, start + QPoint(-30, 10), Qt::LeftButton);
    // Measured from the press, not from the previous move: the window must end 100 left and 50
    // down. Adding up the two steps would give 130 and 60.
    send(QEvent::MouseMove, start + QPoint(-100, 50), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, start + QPoint(-100, 50), Qt::NoButton);
    send(QEvent::MouseMove, start + QPoint(-200, 80), Qt::NoButton); // button up: no move
    EXPECT_EQ(form_.pos(), mainAt + QPoint(-100, 50));
    EXPECT_EQ(words.pos(), wordsAt);
}

TEST_F(WordWindow, GridShowsTheCharactersAfterTheKeyAndClearsWithoutThem) {
    // Set before the characters, to show that ShowWords leaves the phrases alone as long as
    // something follows the key.
    form_.SetPhrases({G("我们"), G("我的")});
    form_.ShowWords(G("我一二三四五六七八九十甲")); // twelve characters: items 2 to 9 shown
    const char* expected = "一二三四五六七八";
    const QString grid = QString::fromUtf8(expected);
    // Cell 0 shows item 2 and cell 7 item 9, so the last three of the twelve characters do not
    // appear.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(form_.ArrayBtn->Caption(i), grid.mid(i, 1)) << i;
    EXPECT_EQ(form_.MultiWordsList->count(), 2);

    form_.ShowWords(G("我")); // the key alone: nothing follows it
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(form_.ArrayBtn->Caption(i).isEmpty()) << i;
    // The phrases go too, although SetPhrases was not called again.
    EXPECT_EQ(form_.MultiWordsList->count(), 0);
}

TEST_F(WordWindow, GridAndPunctuationCellsRaiseTheirCodes) {
    QTest::mouseClick(form_.ArrayBtn->Cell(2, 1), Qt::LeftButton);
    // Column 2 of row 1 gives 200 + 1 + 2 + 4 * 1 = 207.
    EXPECT_THAT(Take(), ElementsAre(207));
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 4; ++column) QTest::mouseClick(form_.ArrayBtn->Cell(column, row), Qt::LeftButton);
    }
    // Clicked row by row, the cells must give an unbroken run, which pins both the column count
    // and the reading order.
    EXPECT_THAT(Take(), ElementsAre(201, 202, 203, 204, 205, 206, 207, 208));
    const char* punctuation[] = {"，", "。", "！", "？"};
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(form_.ExtraButton->Caption(column), QString::fromUtf8(punctuation[column]));
        QTest::mouseClick(form_.ExtraButton->Cell(column, 0), Qt::LeftButton);
    }
    // Ties each mark to its named code, so the codes have to stay consecutive in this order.
    EXPECT_THAT(Take(), ElementsAre(cmPunctComma, cmPunctPeriod, cmPunctExclaim, cmPunctQuestion));
}

TEST_F(WordWindow, PhraseClicksRaise400PlusIndexUpToItem49WithText) {
    std::vector<std::string> phrases;
    // Row 3 is left blank to cover a phrase without text; 55 rows go past the limit of 50.
    for (int i = 0; i < 55; ++i) phrases.push_back(i == 3 ? std::string() : G("词") + std::to_string(i));
    form_.SetPhrases(phrases);
    auto click = [this](int row) {
        QListWidgetItem* item = form_.MultiWordsList->item(row);
        // Most rows start out of view, and a click reaches a row only where it is visible.
        form_.MultiWordsList->scrollToItem(item);
        // An item view receives its mouse events on the viewport, and visualItemRect is given in
        // the viewport's coordinates.
        QTest::mouseClick(form_.MultiWordsList->viewport(), Qt::LeftButton, {},
                          form_.MultiWordsList->visualItemRect(item).center());
    };
    for (int row : {0, 2, 3, 49, 50, 54}) click(row);
    // Six clicks give three codes: row 3 is blank, and rows 50 and 54 lie past the last pickable
    // row, 49.
    EXPECT_THAT(Take(), ElementsAre(400, 402, 449));
}

// A phrase wider than the list brings no scroll bar over the fourth row.
TEST_F(WordWindow, ALongPhraseLeavesAllFourRowsInView) {
    form_.SetPhrases({G("中华人民共和国"), G("中华民族"), G("中华"), G("中华人民共和国国歌")});
    form_.show();
    QListWidget& list = *form_.MultiWordsList;
    // Lays the items out now, so the scroll bar and the row rectangles read below are up to date.
    list.doItemsLayout();
    EXPECT_FALSE(list.horizontalScrollBar()->isVisible());
    const QRect fourth = list.visualItemRect(list.item(3));
    // The top of the fourth row must lie inside the viewport; its bottom may pass the edge by one
    // pixel.
    EXPECT_TRUE(list.viewport()->rect().contains(fourth.topLeft()) &&
                fourth.bottom() <= list.viewport()->rect().bottom() + 1)
        << "fourth row at " << fourth.y() << ".." << fourth.bottom() << " of " << list.viewport()->height();
    // The text cut off at the edge stays available in full as the tip.
    EXPECT_EQ(list.item(0)->toolTip(), QString::fromUtf8("中华人民共和国"));
}

TEST_F(WordWindow, ScrollButtonsMoveThePhraseListOneLine) {
    // Twenty equal rows are far more than fit, so there is room to scroll and only the row number
    // tells them apart.
    std::vector<std::string> phrases(20, G("我们"));
    form_.SetPhrases(phrases);
    QTest::mouseClick(form_.SpeedButton2, Qt::LeftButton);
    QTest::mouseClick(form_.SpeedButton2, Qt::LeftButton);
    // The point lies just inside the top left corner, so it names the first visible row: 2 after
    // two steps down, then 1 after one step up.
    EXPECT_EQ(form_.MultiWordsList->indexAt(QPoint(5, 2)).row(), 2);
    QTest::mouseClick(form_.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(form_.MultiWordsList->indexAt(QPoint(5, 2)).row(), 1);
    EXPECT_EQ(form_.MultiWordsList->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

} // namespace
