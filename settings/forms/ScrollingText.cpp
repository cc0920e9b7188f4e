/*
 * Moves lines of text up one pixel per timer tick and paints them from the current offset, with
 * the timer started by the show event and stopped by the hide event.
 */
#include "settings/forms/ScrollingText.h"

#include <QPainter>

namespace scribo {

namespace {
constexpr int kStepMilliseconds = 40;
}

ScrollingText::ScrollingText(QWidget* parent) : QWidget(parent) {
    timer_.setInterval(kStepMilliseconds);
    connect(&timer_, &QTimer::timeout, this, [this] {
        const int travel = height() + LineHeight() * static_cast<int>(lines_.size());
        // Travel is the widget's height plus the text's, so the text wraps once its last line has
        // left the top: with height 100 and five 20-pixel lines, 199 is followed by 0. The check
        // avoids a modulo by zero.
        offset_ = travel > 0 ? (offset_ + 1) % travel : 0;
        update();
    });
}

void ScrollingText::SetLines(const QStringList& lines) {
    lines_ = lines;
    offset_ = 0;
    update();
}

int ScrollingText::LineHeight() const { return fontMetrics().height() * 3 / 2; }

void ScrollingText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    int top = height() - offset_;
    for (const QString& line : lines_) {
        painter.drawText(QRect(0, top, width(), LineHeight()), Qt::AlignCenter, line);
        top += LineHeight();
    }
}

void ScrollingText::showEvent(QShowEvent* event) {
    // The first showing starts with the text already in view rather than an empty box.
    if (offset_ == 0) offset_ = height() * 2 / 3;
    timer_.start();
    QWidget::showEvent(event);
}

void ScrollingText::hideEvent(QHideEvent* event) {
    timer_.stop();
    QWidget::hideEvent(event);
}

} // namespace scribo
