#include "candidates/forms/TMyListBox.h"

#include "candidates/forms/Artwork.h"

#include <QScrollBar>

namespace scribo::forms {

TMyListBox::TMyListBox(QWidget* parent) : QListWidget(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setFont(CandidateFont(13));
}

void TMyListBox::ScrollLineUp() { ScrollBy(-1); }

void TMyListBox::ScrollLineDown() { ScrollBy(1); }

void TMyListBox::ScrollBy(int lines) {
    // The list lays its items out lazily; the scroll range is only right once that has happened.
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(verticalScrollBar()->value() + lines);
}

} // namespace scribo::forms
