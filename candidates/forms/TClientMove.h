#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

namespace scribo::forms {

// Lets the user drag a borderless window by one of its controls (its background picture): a press
// on the control remembers where the pointer was, moving with the left button held moves the
// window by as much as the pointer moved. The control still gets its own events.
class TClientMove : public QObject {
public:
    explicit TClientMove(QObject* parent = nullptr) : QObject(parent) {}

    void SetForm(QWidget* Form) { form_ = Form; }
    void Attach(QWidget* Control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> form_;
    QPointer<QWidget> control_;
    // Screen positions, so the result does not depend on when the window system applies a move.
    QPoint pressedAt_;
    QPoint formAtPress_;
};

} // namespace scribo::forms
