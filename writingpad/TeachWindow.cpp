/*
 * Lets the user write a character, say which one it is and store the ink as a sample of it. When a
 * stroke ends, ReadInk recognizes the whole canvas and fills the candidate buttons; a candidate or
 * the typed character goes to Teach, which hands the ink to the store. ShowSamplesOf lists what
 * the store holds for one character and keeps shownCharacter_ and shownSamples_ in step with the
 * list, which both delete actions rely on. Characters travel as GBK and are converted for display.
 */
#include "writingpad/TeachWindow.h"

#include "platform/Gbk.h"
#include "writingpad/InkCanvas.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace scribo {

namespace {

constexpr int kCanvasSide = 240;
constexpr int kDrawingSide = 56;

// The canvas tells the window when a stroke ends, so that the candidates follow the writing.
class TeachCanvas : public InkCanvas {
public:
    explicit TeachCanvas(std::function<void()> onStrokeEnded) : onStrokeEnded_(std::move(onStrokeEnded)) {}

protected:
    // The finished stroke is already part of the ink here, so the callback can read the canvas at
    // once.
    void PenUp() override { onStrokeEnded_(); }

private:
    std::function<void()> onStrokeEnded_;
};

// A stored sample drawn small: its strokes scaled to fit the square, keeping their proportions.
QPixmap SampleDrawing(const std::vector<std::int16_t>& ink, int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(QColor(250, 249, 244));
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    // Pairs run until y is -1, as in the end marker -1, -1; a pair -1, 0 only ends a stroke and
    // must not count towards the bounds. The check on i + 1 stops the loop if the ink has no end
    // marker.
    for (std::size_t i = 0; i + 1 < ink.size() && ink[i + 1] != -1; i += 2) {
        if (ink[i] == -1) continue;
        left = std::min<int>(left, ink[i]), right = std::max<int>(right, ink[i]);
        top = std::min<int>(top, ink[i + 1]), bottom = std::max<int>(bottom, ink[i + 1]);
    }
    // Still the starting values, as there was no point to measure: blank paper.
    if (left > right) return pixmap;
    const double margin = side * 0.1;
    // For side 56 the margin is 5.6 and 44.8 is left. A sample 448 wide and 224 high gets the
    // scale 0.1, fills the width and is centred in height, starting at 5.6 + (44.8 - 22.4) / 2 =
    // 16.8. The 1 keeps a lone dot, whose extent is 0, from dividing by zero.
    const double scale = (side - 2 * margin) / std::max({right - left, bottom - top, 1});
    const QPointF offset(margin + ((side - 2 * margin) - (right - left) * scale) / 2,
                         margin + ((side - 2 * margin) - (bottom - top) * scale) / 2);
    const auto at = [&](std::size_t i) {
        return offset + QPointF((ink[i] - left) * scale, (ink[i + 1] - top) * scale);
    };
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(20, 40, 120), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    bool inStroke = false;
    for (std::size_t i = 0; i + 1 < ink.size() && ink[i + 1] != -1; i += 2) {
        if (ink[i] == -1) {
            inStroke = false;
        } else if (!inStroke) {
            path.moveTo(at(i));
            path.lineTo(at(i) + QPointF(0.01, 0)); // a dot shows too
            inStroke = true;
        } else {
            path.lineTo(at(i));
        }
    }
    painter.drawPath(path);
    return pixmap;
}

QString Utf8(const std::string& gbk) { return QString::fromStdString(platform::GbkToUtf8(gbk)); }

std::uint16_t CodeOf(const std::string& gbkCharacter) {
    TResultArray one;
    one.SetText(gbkCharacter);
    // TResultArray counts its items from 1.
    return one.ItemCode(1);
}

bool AskDeleteAll(QWidget* parent, const std::string& character) {
    QMessageBox box(QMessageBox::Question, QString::fromUtf8("全部删除"),
                    QString::fromUtf8("删除“%1”已存的全部写法？").arg(QString::fromStdString(character)),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(QString::fromUtf8("是"));
    box.button(QMessageBox::No)->setText(QString::fromUtf8("否"));
    box.setDefaultButton(QMessageBox::No);
    // Escape answers No here, so only a deliberate Yes deletes.
    return box.exec() == QMessageBox::Yes;
}

} // namespace

TeachWindow::TeachWindow(TRecog& recog, QWidget* parent) : QDialog(parent), recog_(recog) {
    setObjectName("TeachWindow");
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    setWindowTitle(QString::fromUtf8("教我写字 - Scribo"));

    auto* intro = new QLabel(QString::fromUtf8("在左边写一个字，再点出它应是的字，或者输入它。"
                                               "以后就能认出您这样写的这个字。"));
    intro->setWordWrap(true);

    canvas_ = new TeachCanvas([this] { ReadInk(); });
    canvas_->setObjectName("TeachCanvas");
    // A square, so that both axes have the same scale from pixels to writing-area units.
    canvas_->setFixedSize(kCanvasSide, kCanvasSide);

    auto* candidatesGrid = new QGridLayout;
    for (int i = 0; i < kCandidates; ++i) {
        auto* button = new QPushButton;
        // Push buttons in a dialog are auto-default, so Enter would press a candidate that has the
        // focus instead of the store button.
        button->setAutoDefault(false);
        button->setObjectName(QString("TeachCandidate%1").arg(i + 1));
        button->setFixedSize(40, 40);
        QFont font = button->font();
        font.setPixelSize(22);
        button->setFont(font);
        button->setEnabled(false);
        // Looks the candidate up when clicked, so the button follows later readings without being
        // connected again.
        connect(button, &QPushButton::clicked, this, [this, i] { Teach(candidates_.Item(i + 1)); });
        candidatesGrid->addWidget(button, i / 5, i % 5);
        candidateButtons_[static_cast<std::size_t>(i)] = button;
    }

    typed_ = new QLineEdit;
    typed_->setObjectName("TeachCharacter");
    typed_->setPlaceholderText(QString::fromUtf8("或输入这个字"));
    typed_->setMaxLength(1);
    auto* storeButton = new QPushButton(QString::fromUtf8("记住"));
    storeButton->setObjectName("TeachStore");
    // Enter in the character's field presses it.
    storeButton->setDefault(true);
    connect(storeButton, &QPushButton::clicked, this, [this] { TeachTyped(); });
    // ShowSamplesOf uses widgets made further down, so the field's text must not change before the
    // constructor has built them.
    connect(typed_, &QLineEdit::textChanged, this,
            [this](const QString& text) { ShowSamplesOf(platform::Utf8ToGbk(text.toStdString())); });
    auto* clearButton = new QPushButton(QString::fromUtf8("重写"));
    clearButton->setObjectName("TeachClear");
    connect(clearButton, &QPushButton::clicked, this, [this] { ClearInk(); });

    auto* typedRow = new QHBoxLayout;
    typedRow->addWidget(typed_, 1);
    typedRow->addWidget(storeButton);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QString::fromUtf8("认成了：")));
    right->addLayout(candidatesGrid);
    right->addLayout(typedRow);
    right->addWidget(clearButton, 0, Qt::AlignLeft);
    right->addStretch(1);
    auto* writing = new QHBoxLayout;
    writing->addWidget(canvas_);
    writing->addLayout(right, 1);

    status_ = new QLabel;
    status_->setObjectName("TeachStatus");
    status_->setWordWrap(true);
    samplesTitle_ = new QLabel;
    samplesTitle_->setObjectName("TeachSamplesTitle");
    samplesList_ = new QListWidget;
    samplesList_->setObjectName("TeachSamples");
    samplesList_->setViewMode(QListView::IconMode);
    samplesList_->setFlow(QListView::LeftToRight);
    samplesList_->setWrapping(false);
    samplesList_->setMovement(QListView::Static);
    samplesList_->setIconSize(QSize(kDrawingSide, kDrawingSide));
    samplesList_->setFixedHeight(kDrawingSide + 28);
    // The row is -1 when nothing is selected. deleteOne_ is assigned only below, which works
    // because the lambda reads it through this when a row changes.
    connect(samplesList_, &QListWidget::currentRowChanged, this, [this](int row) { deleteOne_->setEnabled(row >= 0); });

    deleteOne_ = new QPushButton(QString::fromUtf8("删除选中的写法"));
    deleteOne_->setObjectName("TeachDeleteOne");
    connect(deleteOne_, &QPushButton::clicked, this, [this] { DeleteSelected(); });
    deleteAll_ = new QPushButton(QString::fromUtf8("全部删除"));
    deleteAll_->setObjectName("TeachDeleteAll");
    connect(deleteAll_, &QPushButton::clicked, this, [this] { DeleteAll(); });
    auto* closeButton = new QPushButton(QString::fromUtf8("关闭"));
    closeButton->setObjectName("TeachClose");
    connect(closeButton, &QPushButton::clicked, this, [this] { close(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(deleteOne_);
    buttons->addWidget(deleteAll_);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);

    // Takes the widgets and nested layouts into the window, which then owns and deletes them; a
    // widget left out of it would have no owner.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(writing);
    layout->addWidget(status_);
    layout->addWidget(samplesTitle_);
    layout->addWidget(samplesList_);
    layout->addLayout(buttons);
    // Comes last, since it fills the title and the list and sets both delete buttons.
    ShowSamplesOf({});
}

TeachWindow::~TeachWindow() = default;

void TeachWindow::showEvent(QShowEvent* event) {
    // Corrections may have taught or dropped samples while the window was closed.
    ShowSamplesOf(shownCharacter_);
    // A warning only: the window still opens and recognizes, and Teach reports a closed store
    // again when nothing could be stored.
    if (!recog_.UserStore().IsOpen()) Say(QString::fromUtf8("所学的字现在无法保存，这里教的不会被记住。"));
    QDialog::showEvent(event);
}

void TeachWindow::Say(const QString& text) { status_->setText(text); }

void TeachWindow::ReadInk() {
    const std::vector<std::int16_t> ink = canvas_->EngineInk();
    // Without ink the recognizer is not called, and the empty text clears the earlier candidates.
    candidates_.SetText(ink.empty() ? std::string() : recog_.Recognize(ink.data()));
    for (int i = 0; i < kCandidates; ++i) {
        QPushButton* button = candidateButtons_[static_cast<std::size_t>(i)];
        button->setText(Utf8(candidates_.Item(i + 1)));
        // With three candidates the first three buttons work and the rest are switched off.
        button->setEnabled(i < candidates_.Count());
    }
}

void TeachWindow::ClearInk() {
    canvas_->ClearInk();
    ReadInk();
}

void TeachWindow::TeachTyped() {
    const QString text = typed_->text().trimmed();
    if (text.isEmpty()) {
        Say(QString::fromUtf8("请先输入这个字。"));
        return;
    }
    const std::string gbk = platform::Utf8ToGbk(text.toStdString());
    // A character that GBK cannot hold comes back as '?'; the engine knows none of those.
    if (gbk == "?" && text != "?") {
        // A question mark typed as such does not end up here but goes on to Teach.
        Say(QString::fromUtf8("“%1”不在识别字典的字符集里，无法学习。").arg(text));
        return;
    }
    Teach(gbk);
}

// Serves both the candidate buttons and the typed field. The ink is cleared only after it was
// stored; otherwise it stays on the canvas, so the user can pick another character for it.
void TeachWindow::Teach(const std::string& gbkCharacter) {
    const QString shown = Utf8(gbkCharacter);
    const std::vector<std::int16_t> ink = canvas_->EngineInk();
    if (ink.empty()) {
        Say(QString::fromUtf8("请先在左边写出“%1”。").arg(shown));
        return;
    }
    TUserStore& store = recog_.UserStore();
    switch (store.TeachOnPurpose(CodeOf(gbkCharacter), ink.data(), recog_.Range)) {
    case TUserStore::Lesson::Stored:
        Say(QString::fromUtf8("记住了这样写的“%1”。").arg(shown));
        canvas_->ClearInk();
        ReadInk();
        break;
    case TUserStore::Lesson::ReadRightAlready:
        Say(QString::fromUtf8("这样写的“%1”已经能认出，不用再记。").arg(shown));
        break;
    case TUserStore::Lesson::NotStored:
        // NotStored has more than one cause; a closed store is told apart by asking it.
        Say(store.IsOpen() ? QString::fromUtf8("没有记住“%1”：识别字典里没有这个字，"
                                               "或者这样写的它已经能认出。")
                                 .arg(shown)
                           : QString::fromUtf8("所学的字现在无法保存，这次没有记住。"));
        break;
    }
    // Shows the character's samples, the new one among them.
    if (typed_->text() != shown)
        typed_->setText(shown);
    else
        ShowSamplesOf(gbkCharacter);
}

// Runs whenever the field's text changes. Qt sends no signal when the same text is set again, so
// Teach calls it directly if the field already shows the character.
void TeachWindow::ShowSamplesOf(const std::string& gbkCharacter) {
    shownCharacter_ = gbkCharacter;
    shownSamples_.clear();
    samplesList_->clear();
    // An empty character has no code to look up, so the list stays empty.
    if (!gbkCharacter.empty()) shownSamples_ = recog_.UserStore().SamplesOf(CodeOf(gbkCharacter));
    // Numbered oldest first: the newest goes last, and the first goes when a sixth is taught.
    for (std::size_t i = 0; i < shownSamples_.size(); ++i)
        samplesList_->addItem(
            new QListWidgetItem(QIcon(SampleDrawing(shownSamples_[i].Ink, kDrawingSide)), QString::number(i + 1)));
    if (gbkCharacter.empty())
        samplesTitle_->setText(QString::fromUtf8("这里列出一个字已存的写法。"));
    else
        samplesTitle_->setText(QString::fromUtf8("“%1”已存的写法：%2 个（最多 %3 个，新的替换最旧的）")
                                   .arg(Utf8(gbkCharacter))
                                   .arg(shownSamples_.size())
                                   .arg(TUserStore::kSamplesPerCharacter));
    // A newly filled list has no row selected.
    deleteOne_->setEnabled(false);
    deleteAll_->setEnabled(!shownSamples_.empty());
}

void TeachWindow::DeleteSelected() {
    const int row = samplesList_->currentRow();
    if (row < 0 || row >= static_cast<int>(shownSamples_.size())) return;
    // The rows were added in the order of shownSamples_, so the row number is the index of its
    // sample.
    const bool deleted = recog_.UserStore().Delete(shownSamples_[static_cast<std::size_t>(row)]);
    Say(deleted ? QString::fromUtf8("删除了一个写法。")
                : QString::fromUtf8("没能删除这个写法：它已经不在了，或者无法保存。"));
    // Read again after a failure too, as the sample may already be gone from the store.
    ShowSamplesOf(shownCharacter_);
    ReadInk(); // the ink on the canvas may read otherwise without it
}

void TeachWindow::DeleteAll() {
    if (shownSamples_.empty()) return;
    const std::string character = platform::GbkToUtf8(shownCharacter_);
    // ConfirmDeleteAll, when set, answers in place of the message box, which would wait for a
    // click.
    const bool confirmed = ConfirmDeleteAll ? ConfirmDeleteAll(character) : AskDeleteAll(this, character);
    if (!confirmed) return;
    const bool deleted = recog_.UserStore().DeleteAllOf(CodeOf(shownCharacter_));
    Say(deleted ? QString::fromUtf8("删除了“%1”的全部写法。").arg(QString::fromStdString(character))
                : QString::fromUtf8("没能保存删除，请稍后再试。"));
    ShowSamplesOf(shownCharacter_);
    ReadInk();
}

} // namespace scribo
