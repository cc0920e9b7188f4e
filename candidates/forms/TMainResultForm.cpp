/*
 * Builds the main candidate window from two tables, one for its buttons and one for its menu, and
 * reports clicks through OnCommand. A clicked button is traced back to its table row by its tag, a
 * menu item by its caption, and the row gives the code. Candidates arrive as one GBK string that
 * is split over the first five buttons; picking one reports just its position, so the receiver
 * must hold the same list.
 */
#include "candidates/forms/TMainResultForm.h"

#include "core/CommandCodes.h"

#include <optional>

namespace scribo::forms {
namespace {

struct ButtonLayout {
    const char* name;
    QRect geometry;
    // Identifies the row when its button is clicked, so it must be unique. Tags 21 to 25 are also
    // the candidate buttons, in order.
    int tag;
    const char* hint;
    int code;
    // Left empty for the candidate buttons, which show text in the candidate font instead of an
    // icon.
    std::optional<Glyph> glyph;
};

// The buttons in tag order; a click raises the code of the button's tag.
const ButtonLayout kButtons[] = {
    {"ResultBtn1", {8, 27, 24, 24}, 21, "", cmPick1, {}},
    {"ResultBtn2", {8, 52, 24, 24}, 22, "", cmPick2, {}},
    {"ResultBtn3", {8, 77, 24, 24}, 23, "", cmPick3, {}},
    {"ResultBtn4", {8, 102, 24, 24}, 24, "", cmPick4, {}},
    {"ResultBtn5", {8, 127, 24, 24}, 25, "", cmPick5, {}},
    {"ResultBtn6", {8, 152, 24, 24}, 26, "切换识别结果", cmNextPage, Glyph::NextPage},
    {"SetupBtn", {8, 177, 24, 24}, 27, "设置中心", cmSettingsButton, Glyph::Settings},
    {"SignBtn", {8, 202, 25, 24}, 28, "签名", cmSignatureButton, Glyph::Signature},
    {"MinBtn", {6, 287, 29, 24}, 29, "缩小", cmHideButton, Glyph::Minimise},
    {"Pen_Mouse_btn", {6, 262, 29, 24}, 30, "笔/鼠标 状态", cmToggleMode, Glyph::Pen},
    {"DeleteBtn", {6, 232, 14, 14}, 31, "删除", cmDelete, Glyph::Delete},
    {"BackBtn", {21, 232, 14, 14}, 32, "退格", cmBackspace, Glyph::Backspace},
    {"SpaceBtn", {6, 247, 14, 14}, 33, "空格", cmSpace, Glyph::Space},
    {"ReturnBtn", {21, 247, 14, 14}, 34, "回车", cmEnter, Glyph::Return},
};

struct MenuEntry {
    const char* name;
    // Also the key by which a chosen item finds its code, so two entries with the same caption
    // would both raise theirs.
    const char* caption;
    int code;
};

// The menu in display order.
const MenuEntry kMenu[] = {
    {"N1", "系统设置", cmSettingsMenu}, {"N7", "教我写字", cmTeachMenu}, {"N2", "版权信息", cmAboutMenu},
    {"N3", "签名", cmSignatureMenu},    {"N4", "缩到最小", cmHideMenu},  {"N6", "功能键定位", cmPositionKeys},
    {"N5", "退出", cmExitMenu},
};

constexpr int kCandidateFontPixels = 13;
constexpr QSize kPenGlyph{22, 20};

} // namespace

TMainResultForm::TMainResultForm() : CandidateForm(Skin::Main, kSize, kRightInset) {
    setObjectName("MainResultForm");
    for (const ButtonLayout& entry : kButtons) {
        auto* button = new QToolButton(this);
        button->setObjectName(entry.name);
        button->setGeometry(entry.geometry);
        button->setProperty("Tag", entry.tag);
        button->setToolTip(QString::fromUtf8(entry.hint));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        if (entry.glyph) {
            // Leaves two pixels free on each side: a 24 x 24 button gets a 20 x 20 glyph, a 14 x
            // 14 key one of 10 x 10.
            const QSize glyphSize = entry.geometry.size() - QSize(4, 4);
            button->setIcon(GlyphIcon(*entry.glyph, glyphSize));
            button->setIconSize(glyphSize);
        } else {
            button->setFont(CandidateFont(kCandidateFontPixels));
        }
        connect(button, &QToolButton::clicked, this, [this, button] { ResultBtn1Click(button); });
        // Tag 21 goes to slot 0 and tag 25 to slot 4, the positions ShowCandidates fills.
        if (entry.tag <= 25) resultButtons_[static_cast<std::size_t>(entry.tag - 21)] = button;
        if (entry.code == cmToggleMode) penMouseButton_ = button;
    }
    // Must follow the loop, which sets penMouseButton_. It also replaces the icon given there with
    // one of kPenGlyph size.
    SetPenMode(1);

    Image1 = new QToolButton(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(5, 5, 16, 16);
    Image1->setAutoRaise(true);
    Image1->setFocusPolicy(Qt::NoFocus);
    Image1->setIcon(GlyphIcon(Glyph::Menu, {16, 16}));
    Image1->setIconSize({16, 16});
    Image1->setStyleSheet("QToolButton { border: none; padding: 0; background: transparent; }");
    connect(Image1, &QToolButton::clicked, this, [this] { OpenMenu(); });

    PopupMenuMain = new QMenu(this);
    PopupMenuMain->setObjectName("PopupMenuMain");
    for (const MenuEntry& item : kMenu) {
        QAction* action = PopupMenuMain->addAction(QString::fromUtf8(item.caption));
        action->setObjectName(item.name);
    }
    // One connection on the menu serves all its items, so a new row in kMenu needs no further
    // wiring.
    connect(PopupMenuMain, &QMenu::triggered, this, [this](QAction* item) { NX_Click(item); });

    WatchPointer();
}

void TMainResultForm::LeaveOutSignature() {
    // The button and the menu item are hidden, not deleted, so the tables and the other positions
    // stay as they are.
    if (auto* button = findChild<QToolButton*>("SignBtn")) button->hide();
    if (auto* item = PopupMenuMain->findChild<QAction*>("N3")) item->setVisible(false);
}

void TMainResultForm::RaiseCode(int code) {
    if (OnCommand) OnCommand(code);
}

void TMainResultForm::ResultBtn1Click(QToolButton* button) {
    // The tag set in the constructor comes back as a dynamic property; no row has tag 0, so a
    // button without one would raise nothing.
    const int tag = button->property("Tag").toInt();
    for (const ButtonLayout& entry : kButtons) {
        if (entry.tag == tag) RaiseCode(entry.code);
    }
}

void TMainResultForm::NX_Click(QAction* item) {
    for (const MenuEntry& entry : kMenu) {
        if (item->text() == QString::fromUtf8(entry.caption)) RaiseCode(entry.code);
    }
}

// The menu opens 20 pixels below the window's top, just under the badge. popup returns at once;
// the choice arrives later through NX_Click.
void TMainResultForm::OpenMenu() { PopupMenuMain->popup(pos() + QPoint(0, 20)); }

void TMainResultForm::ShowCandidates(std::string_view S) {
    parser_.SetText(S);
    for (int i = 0; i < static_cast<int>(resultButtons_.size()); ++i) {
        // Parser items count from 1 and slots from 0. Each slot is written every time, so a short
        // list blanks the buttons it does not reach.
        resultButtons_[static_cast<std::size_t>(i)]->setText(FromGbk(parser_.Item(i + 1)));
    }
    update();
}

void TMainResultForm::ClearCandidates() {
    for (QToolButton* button : resultButtons_) button->setText({});
    update();
}

void TMainResultForm::SetPenMode(int Mode) {
    // Any mode other than 0 counts as pen, so 1 and 2 look the same.
    penMouseButton_->setIcon(GlyphIcon(Mode != 0 ? Glyph::Pen : Glyph::Mouse, kPenGlyph));
    penMouseButton_->setIconSize(kPenGlyph);
    // Keeps the choice readable as text, since an icon cannot be asked which glyph it shows.
    penMouseButton_->setProperty("PenMode", Mode != 0 ? "FPEN" : "FMOUSE");
}

} // namespace scribo::forms
