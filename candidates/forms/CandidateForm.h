#pragma once

#include "candidates/forms/Artwork.h"
#include "candidates/forms/TClientMove.h"
#include "candidates/forms/TNoActive.h"
#include "recog/TResultArray.h"

#include <QWidget>

namespace scribo::forms {

// What both candidate windows share: a borderless tool window above all others that never takes
// the focus, a background picture it is dragged by, and code 127 whenever the pointer moves over
// it or any of its controls.
class CandidateForm : public QWidget {
public:
    static constexpr int kTop = 120;

    // The window's left edge is rightInset pixels left of the screen's right edge.
    CandidateForm(Skin skin, QSize size, int rightInset);

    SkinPicture* QZSkin;
    TNoActive* NoActive1;

protected:
    virtual void RaiseCode(int code) = 0;
    // Call once every control exists: the pointer is then watched over all of them.
    void WatchPointer();
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Parses the candidate and association strings the window is given.
    TResultArray parser_;

private:
    TClientMove* clientMove_;
};

// GBK text for a caption.
QString FromGbk(const std::string& gbk);

} // namespace scribo::forms
