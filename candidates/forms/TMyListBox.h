#pragma once

#include <QListWidget>

namespace scribo::forms {

// The phrase list: no vertical scroll bar (the window's two scroll buttons take its place), one
// line per step, never the keyboard focus, the CJK face of the candidate windows.
class TMyListBox : public QListWidget {
public:
    explicit TMyListBox(QWidget* parent);

    void ScrollLineUp();
    void ScrollLineDown();

private:
    void ScrollBy(int lines);
};

} // namespace scribo::forms
