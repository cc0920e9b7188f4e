/*
 * Fills a widget with a fixed grid of tool buttons and turns a click on one of them into a call of
 * OnCellClick with its column and row. The constructor stores the buttons in one flat vector, row
 * by row; captions by index and cells by column and row both rely on that order. Sizes are set in
 * resizeEvent, so the grid follows the geometry its owner gives it.
 */
#include "candidates/forms/TArrayButton.h"

namespace scribo::forms {

TArrayButton::TArrayButton(int Columns, int Rows, QWidget* parent) : QWidget(parent), columns_(Columns), rows_(Rows) {
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            auto* cell = new QToolButton(this);
            cell->setObjectName(QStringLiteral("Cell%1%2").arg(row).arg(column));
            cell->setFocusPolicy(Qt::NoFocus);
            cell->setAutoRaise(true);
            cell->setAutoFillBackground(true);
            connect(cell, &QToolButton::clicked, this, [this, column, row] {
                if (OnCellClick) OnCellClick(column, row);
            });
            cells_.push_back(cell);
        }
    }
}

// An index outside the grid is ignored here and reads back as an empty caption below.
void TArrayButton::SetCaption(int index, const QString& caption) {
    if (index >= 0 && index < static_cast<int>(cells_.size()))
        cells_[static_cast<std::size_t>(index)]->setText(caption);
}

QString TArrayButton::Caption(int index) const {
    if (index < 0 || index >= static_cast<int>(cells_.size())) return {};
    return cells_[static_cast<std::size_t>(index)]->text();
}

void TArrayButton::ClearCaptions() {
    for (QToolButton* cell : cells_) cell->setText({});
}

QToolButton* TArrayButton::Cell(int column, int row) const {
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_) return nullptr;
    // With 4 columns, column 2 of row 1 is index 2 + 4 * 1 = 6.
    return cells_[static_cast<std::size_t>(column + columns_ * row)];
}

void TArrayButton::SetCellFont(const QFont& font) {
    setFont(font);
    for (QToolButton* cell : cells_) cell->setFont(font);
}

void TArrayButton::SetFaceColour(const QColor& colour) {
    for (QToolButton* cell : cells_) {
        QPalette palette = cell->palette();
        palette.setColor(QPalette::Button, colour);
        cell->setPalette(palette);
    }
}

void TArrayButton::resizeEvent(QResizeEvent*) {
    // Cells share the width and height evenly; the last column and row take the remainder.
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            // Multiplying before dividing makes neighbours share an edge: 98 pixels over 4 columns
            // give edges 0, 24, 49, 73 and 98.
            const int left = width() * column / columns_, right = width() * (column + 1) / columns_;
            const int top = height() * row / rows_, bottom = height() * (row + 1) / rows_;
            Cell(column, row)->setGeometry(left, top, right - left, bottom - top);
        }
    }
}

} // namespace scribo::forms
