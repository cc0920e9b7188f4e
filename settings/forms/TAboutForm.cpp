/*
 * Shows a frameless about box that stays on top, with a title, a scrolling text and a button that
 * closes it as accepted. The constructor creates the widgets first and then calls FormCreate,
 * which fills the scrolling text and extends the title, so both must exist by then. The box is
 * centred at every showing, and its paint handler supplies the background and edge. The child
 * widgets belong to the dialog.
 */
#include "settings/forms/TAboutForm.h"

#include "settings/AboutText.h"
#include "settings/forms/CentreOnScreen.h"
#include "settings/forms/ScrollingText.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace scribo {

namespace {
const char* const kCaption = "手写连笔识别系统";
}

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(549, 343);

    mainTitle_ = new QLabel(QString::fromUtf8(kCaption), this);
    mainTitle_->setObjectName(QStringLiteral("lbl_MainTitle"));
    mainTitle_->setAlignment(Qt::AlignCenter);
    QFont titleFont = mainTitle_->font();
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    mainTitle_->setFont(titleFont);
    mainTitle_->setStyleSheet(QStringLiteral("color: #C00000;"));

    scrollText_ = new ScrollingText(this);
    scrollText_->setObjectName(QStringLiteral("AAScrollText1"));

    auto* ok = new QPushButton(QString::fromUtf8("确定"), this);
    ok->setObjectName(QStringLiteral("XP_Button1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { suiButton1Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->addWidget(mainTitle_);
    layout->addWidget(scrollText_, 1);
    layout->addWidget(ok, 0, Qt::AlignRight);
    FormCreate();
}

// Appends to the title the constructor has set, so it is meant to run once: a second call would
// repeat the name and version.
void TAboutForm::FormCreate() {
    QStringList lines;
    for (const std::string& line : AboutLines()) lines << QString::fromUtf8(line);
    scrollText_->SetLines(lines);
    mainTitle_->setText(mainTitle_->text() + QStringLiteral(" Scribo ") + QString::fromUtf8(EditionVersionText()));
}

void TAboutForm::showEvent(QShowEvent* event) {
    CentreOnScreen(*this);
    QDialog::showEvent(event);
}

void TAboutForm::paintEvent(QPaintEvent*) {
    // Without a window frame the box draws its own edge.
    QPainter painter(this);
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    shade.setColorAt(1, QColor(0xDD, 0xE6, 0xF2));
    painter.fillRect(rect(), shade);
    painter.setPen(QColor(0x5A, 0x78, 0xA0));
    // The outline reaches one pixel past the rectangle's right and bottom, so both are pulled in
    // by one: at 549 by 343 the last edge pixels are column 548 and row 342, still inside the box.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace scribo
