/*
 * Builds the association window and turns clicks in it into command codes for OnCommand. The
 * characters after the key come in through ShowWords and the phrases through SetPhrases, both as
 * GBK text; a click goes back out as a base code plus the position clicked. The window keeps no
 * list of its own beyond the parser and the captions, so the receiver must still know what each
 * position stands for.
 */
#include "candidates/forms/TLXResultForm.h"

#include "core/CommandCodes.h"

namespace scribo::forms {
namespace {

constexpr int kGridFontPixels = 13;
const char* const kPunctuation[] = {"，", "。", "！", "？"};

// The product name with its letters spaced out, as the window's title.
QString SpacedName(const QString& name) {
    QString spaced;
    for (QChar c : name) {
        // Testing the result rather than a counter puts a space before each letter but the first:
        // "Scribo" becomes "S c r i b o".
        if (!spaced.isEmpty()) spaced += ' ';
        spaced += c;
    }
    return spaced;
}

QToolButton* ScrollButton(QWidget* parent, const char* name, QRect geometry, Glyph glyph) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    // The icon is two pixels smaller than the button each way, 45 x 14 in a button of 47 x 16.
    button->setIcon(GlyphIcon(glyph, geometry.size() - QSize(2, 2)));
    button->setIconSize(geometry.size() - QSize(2, 2));
    return button;
}

} // namespace

TLXResultForm::TLXResultForm() : CandidateForm(Skin::Word, kSize, kRightInset) {
    setObjectName("LXResultForm");

    Label1 = new QLabel(SpacedName("Scribo"), this);
    Label1->setObjectName("Label1");
    Label1->move(26, 5);
    Label1->setFont(CandidateFont(13, true));
    Label1->setStyleSheet("color: white; background: transparent;");
    Label1->adjustSize();
    // A click on the title drags the window like the rest of the background.
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);

    SpeedButton1 = ScrollButton(this, "SpeedButton1", {6, 27, 47, 16}, Glyph::ScrollUp);
    SpeedButton2 = ScrollButton(this, "SpeedButton2", {54, 27, 47, 16}, Glyph::ScrollDown);

    ArrayBtn = new TArrayButton(4, 2, this);
    ArrayBtn->setObjectName("ArrayBtn");
    ArrayBtn->setGeometry(4, 122, 98, 41);
    ArrayBtn->SetCellFont(CandidateFont(kGridFontPixels));
    ArrayBtn->SetFaceColour(palette().color(QPalette::Button));
    // Codes count from 1 along the rows: column 2 of row 1 raises cmPickAssociation + 1 + 2 + 4 =
    // cmPickAssociation + 7. The factor 4 must match the column count given to ArrayBtn.
    ArrayBtn->OnCellClick = [this](int column, int row) { RaiseCode(cmPickAssociation + 1 + column + 4 * row); };

    ExtraButton = new TArrayButton(4, 1, this);
    ExtraButton->setObjectName("ExtraButton");
    ExtraButton->setGeometry(4, 160, 98, 21);
    ExtraButton->SetCellFont(CandidateFont(kGridFontPixels));
    ExtraButton->SetFaceColour(Qt::white);
    for (int i = 0; i < 4; ++i) ExtraButton->SetCaption(i, QString::fromUtf8(kPunctuation[i]));
    // The four punctuation codes must be consecutive and in the order of kPunctuation, since the
    // column is simply added to the first.
    ExtraButton->OnCellClick = [this](int column, int) { RaiseCode(cmPunctComma + column); };

    MultiWordsList = new TMyListBox(this);
    MultiWordsList->setObjectName("MultiWordsList");
    MultiWordsList->setGeometry(5, 42, 95, 79);
    // The list is four rows high: a scroll bar for a phrase wider than the list would hide the
    // fourth. A long phrase is cut at the edge instead; its tip shows it whole.
    MultiWordsList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MultiWordsList->setTextElideMode(Qt::ElideNone);
    MultiWordsList->setFont(ArrayBtn->font());
    QPalette yellow = MultiWordsList->palette();
    yellow.setColor(QPalette::Base, Qt::yellow);
    MultiWordsList->setPalette(yellow);
    connect(MultiWordsList, &QListWidget::clicked, this,
            [this](const QModelIndex& index) { MultiWordsListClick(index.row()); });

    connect(SpeedButton1, &QToolButton::clicked, MultiWordsList, &TMyListBox::ScrollLineUp);
    connect(SpeedButton2, &QToolButton::clicked, MultiWordsList, &TMyListBox::ScrollLineDown);

    WatchPointer();
}

void TLXResultForm::RaiseCode(int code) {
    if (OnCommand) OnCommand(code);
}

void TLXResultForm::MultiWordsListClick(int index) {
    // The limit keeps codes between cmPickPhrase and cmPickPhrase + 49, so later rows can be read
    // but not picked.
    if (index < 0 || index >= kPickablePhrases) return;
    const QListWidgetItem* item = MultiWordsList->item(index);
    // A blank row has nothing to type, so it raises no code.
    if (!item || item->text().isEmpty()) return;
    RaiseCode(cmPickPhrase + index);
}

void TLXResultForm::ShowWords(std::string_view S) {
    parser_.SetText(S);
    // An empty string or a key with nothing after it empties the whole window, the phrase list
    // included.
    if (parser_.Count() <= 1) {
        ClearWords();
        return;
    }
    // Item 1 is the key itself; the grid shows the characters that follow it.
    const int cells = ArrayBtn->Columns() * ArrayBtn->Rows();
    // Cell 0 takes item 2 and cell 7 takes item 9; further characters are not shown. All eight
    // cells are written each time, so no caption of a longer earlier string is left behind.
    for (int i = 0; i < cells; ++i) ArrayBtn->SetCaption(i, FromGbk(parser_.Item(i + 2)));
    ArrayBtn->update();
}

void TLXResultForm::ClearWords() {
    ArrayBtn->ClearCaptions();
    MultiWordsList->clear();
    update();
}

// Replaces the whole list. Phrases are set apart from the grid, and a later ShowWords without
// following characters removes them again.
void TLXResultForm::SetPhrases(const std::vector<std::string>& List) {
    MultiWordsList->clear();
    for (const std::string& phrase : List) {
        MultiWordsList->addItem(FromGbk(phrase));
        // The item just added is the last one, at count - 1.
        MultiWordsList->item(MultiWordsList->count() - 1)->setToolTip(FromGbk(phrase));
    }
    update();
}

} // namespace scribo::forms
