#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace scribo {

// Lines of text that move slowly upwards through the widget and start again from below once
// the last has passed. It only moves while it is visible.
class ScrollingText : public QWidget {
public:
    explicit ScrollingText(QWidget* parent = nullptr);

    void SetLines(const QStringList& lines);
    const QStringList& Lines() const { return lines_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int LineHeight() const;

    QStringList lines_;
    QTimer timer_;
    int offset_ = 0; // pixels the text has moved up since it entered at the bottom
};

} // namespace scribo
