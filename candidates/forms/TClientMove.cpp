/*
 * Drags a window by filtering the mouse events of one of its controls, placing it by the pointer's
 * total distance from the press.
 */
#include "candidates/forms/TClientMove.h"

#include <QMouseEvent>

namespace scribo::forms {

void TClientMove::Attach(QWidget* Control) {
    if (control_) control_->removeEventFilter(this);
    control_ = Control;
    if (control_) control_->installEventFilter(this);
}

bool TClientMove::eventFilter(QObject* watched, QEvent* event) {
    // Both pointers become null when their widget is destroyed, which ends the dragging without a
    // Detach call.
    if (watched != control_ || !form_) return false;
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        pressedAt_ = mouse->globalPosition().toPoint();
        formAtPress_ = form_->pos();
    } else if (event->type() == QEvent::MouseMove) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() & Qt::LeftButton)
            form_->move(formAtPress_ + mouse->globalPosition().toPoint() - pressedAt_);
    }
    return false;
}

} // namespace scribo::forms
