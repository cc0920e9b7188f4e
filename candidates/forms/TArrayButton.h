#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <vector>

namespace scribo::forms {

// A fixed grid of captioned cells that reports the column and row of the cell clicked. Cells are
// flat buttons that never take the focus; cell (column, row) is named "Cell<row><column>".
class TArrayButton : public QWidget {
public:
    TArrayButton(int Columns, int Rows, QWidget* parent);

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    // Cell index counts along the rows: index = column + Columns * row.
    void SetCaption(int index, const QString& caption);
    QString Caption(int index) const;
    void ClearCaptions();
    QToolButton* Cell(int column, int row) const;
    void SetCellFont(const QFont& font);
    void SetFaceColour(const QColor& colour);

    std::function<void(int Column, int Row)> OnCellClick;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int columns_;
    int rows_;
    std::vector<QToolButton*> cells_;
};

} // namespace scribo::forms
