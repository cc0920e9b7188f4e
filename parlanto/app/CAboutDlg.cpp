/*
 * Builds a small modeless window with a bold title, a line on the speech synthesis and a confirm
 * button whose text is set here.
 */
#include "parlanto/app/CAboutDlg.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QLabel>
#include <QVBoxLayout>

namespace scribo {

CAboutDlg::CAboutDlg(QWidget* owner) : QDialog(owner) {
    setObjectName("CAboutDlg");
    setWindowTitle(QStringLiteral("关于"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("即时语音提示 && 校对软件"), this);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    layout->addWidget(new QLabel(QStringLiteral("Vocalis Parlanto —— Scribo 的语音程序\n语音合成：espeak-ng"), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    // Accepting hides the dialog instead of destroying it, so the panel can call show() on the
    // same object again.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::hide);
    layout->addWidget(buttons);
}

} // namespace scribo
