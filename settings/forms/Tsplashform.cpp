/*
 * Draws the start-up picture by hand and places the version text in its lower right corner. The
 * constructor sets the normal size, FitScreenHeight may change it, and resizeEvent then moves the
 * label to match. The picture is laid out in fractions of the window's size, so it follows either
 * size. Centring happens on showing alone, so FitScreenHeight belongs before the window is shown.
 */
#include "settings/forms/Tsplashform.h"

#include "settings/AboutText.h"
#include "settings/forms/CentreOnScreen.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace scribo {

Tsplashform::Tsplashform(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("splashform"));
    // Clicks go through it to what lies beneath: the program is usable while it stands, the
    // writing pad under it included.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setEnabled(false);
    // The window is still hidden, so Qt holds the resize event back until it is shown; by then
    // version_ exists, which resizeEvent relies on.
    resize(kWidth, kHeight);

    version_ = new QLabel(QString::fromUtf8(EditionVersionText()), this);
    version_->setObjectName(QStringLiteral("Lbl_Version"));
    QFont font = version_->font();
    font.setBold(true);
    version_->setFont(font);
    version_->setStyleSheet(QStringLiteral("color: #9A9A9A;"));
    // No layout manages the label, so it must take the size of its bold text here; resizeEvent
    // measures from that size.
    version_->adjustSize();
}

// Each call changes one dimension and keeps the other: 439 by 277 becomes 439 by 300 and then 450
// by 300. A height of exactly 600 changes nothing.
void Tsplashform::FitScreenHeight(int screenHeight) {
    if (screenHeight >= 600) return;
    resize(width(), 300);
    resize(450, height());
}

void Tsplashform::resizeEvent(QResizeEvent* event) {
    version_->move(width() - version_->width() - 16, height() - version_->height() - 12);
    QWidget::resizeEvent(event);
}

void Tsplashform::showEvent(QShowEvent* event) {
    CentreOnScreen(*this);
    QWidget::showEvent(event);
}

void Tsplashform::paintEvent(QPaintEvent*) {
    // The picture: the product's name over a wash of ink blue, with one brush stroke under it.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient wash(0, 0, width(), height());
    wash.setColorAt(0, QColor(0xF7, 0xF9, 0xFC));
    wash.setColorAt(1, QColor(0xC9, 0xD8, 0xEC));
    painter.fillRect(rect(), wash);

    QPainterPath stroke;
    const double w = width(), h = height();
    stroke.moveTo(0.12 * w, 0.62 * h);
    stroke.cubicTo(0.35 * w, 0.50 * h, 0.60 * w, 0.74 * h, 0.88 * w, 0.56 * h);
    painter.setPen(QPen(QColor(0x1E, 0x3C, 0x78, 170), 0.035 * h, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(stroke);

    QFont name = font();
    // Font sizes are whole pixels, cut down from the fraction: at a height of 277 the name gets 47
    // and the subtitle 23.
    name.setPixelSize(static_cast<int>(0.17 * h));
    name.setBold(true);
    painter.setFont(name);
    painter.setPen(QColor(0x1E, 0x3C, 0x78));
    painter.drawText(QRectF(0, 0.16 * h, w, 0.24 * h), Qt::AlignCenter, QStringLiteral("Scribo"));
    QFont subtitle = font();
    subtitle.setPixelSize(static_cast<int>(0.085 * h));
    painter.setFont(subtitle);
    painter.drawText(QRectF(0, 0.68 * h, w, 0.14 * h), Qt::AlignCenter, QString::fromUtf8("手写连笔识别系统"));
    painter.setPen(QColor(0x5A, 0x78, 0xA0));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace scribo
