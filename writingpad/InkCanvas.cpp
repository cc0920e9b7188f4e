/*
 * Turns mouse, pen and touch events into strokes in writing-area units and paints them. The Qt
 * handlers sort out which device an event belongs to and pass it to Down, Move and Up, which serve
 * one source at a time through source_. A stroke in progress grows either in held_, while
 * HoldsStroke says so, or as the last entry of ink_. Subclasses follow the pen through the
 * PenDown, PenMove and PenUp hooks, and EngineInk flattens ink_ for the recognizer.
 */
#include "writingpad/InkCanvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTabletEvent>
#include <QTouchEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace scribo {

namespace {
const QColor kPaper(250, 249, 244);
const QColor kInk(20, 40, 120);
const QColor kGuide(200, 196, 182);

// Mouse events that Qt makes up from touch or pen input arrive through their own handlers.
bool FromMouse(const QMouseEvent* event) {
    return !event->device() || event->device()->type() == QInputDevice::DeviceType::Mouse;
}
} // namespace

InkCanvas::InkCanvas(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    // Without this Qt delivers a finger only as made-up mouse events, which FromMouse turns away.
    setAttribute(Qt::WA_AcceptTouchEvents);
    setCursor(Qt::CrossCursor);
}

// If an inked stroke is in progress, source_ stays set but the stroke is gone, so Move adds
// nothing until the next Down.
void InkCanvas::ClearInk() {
    ink_.clear();
    update();
}

std::vector<std::int16_t> InkCanvas::EngineInk() const {
    std::vector<std::int16_t> points;
    for (const auto& stroke : ink_) {
        for (const QPointF& p : stroke) {
            // A drag can leave the widget. Clamping, say 1030.6 to 1024 and -3 to 0, also keeps a
            // coordinate from reading as the -1 of the markers.
            points.push_back(static_cast<std::int16_t>(std::clamp(std::lround(p.x()), 0L, 1024L)));
            points.push_back(static_cast<std::int16_t>(std::clamp(std::lround(p.y()), 0L, 1024L)));
        }
        points.insert(points.end(), {-1, 0});
    }
    if (!points.empty()) points.insert(points.end(), {-1, -1});
    return points;
}

void InkCanvas::DropPen() {
    source_ = Source::None;
    touchId_ = -1;
    if (StrokeHeld()) {
        held_.clear();
        update();
    }
}

QPointF InkCanvas::ToUnits(QPointF pos) const {
    // On a canvas 240 wide, x 60 becomes 256. The 1 guards against dividing by a width or height
    // of 0.
    return {pos.x() * kUnits / std::max(1, width()), pos.y() * kUnits / std::max(1, height())};
}

QPointF InkCanvas::ToWidget(QPointF units) const {
    return {units.x() * width() / kUnits, units.y() * height() / kUnits};
}

QRectF InkCanvas::ToWidget(QRectF units) const { return {ToWidget(units.topLeft()), ToWidget(units.bottomRight())}; }

void InkCanvas::Down(Source source, QPointF pos) {
    if (source_ != Source::None && source_ != source) return; // one pen at a time
    source_ = source;
    const QPointF u = ToUnits(pos);
    if (HoldsStroke(u, u))
        held_ = {u};
    else
        ink_.push_back({u});
    update();
    PenDown(u);
}

void InkCanvas::Move(Source source, QPointF pos) {
    if (source_ != source) return;
    const QPointF u = ToUnits(pos);
    if (StrokeHeld()) {
        held_.push_back(u);
        // exchange hands the whole stroke over and leaves held_ empty, so later moves go to
        // ink_.back() and HoldsStroke is not asked again for this stroke.
        if (!HoldsStroke(held_.front(), u)) ink_.push_back(std::exchange(held_, {}));
    } else if (!ink_.empty()) {
        ink_.back().push_back(u);
    }
    update();
    PenMove(u);
}

void InkCanvas::Up(Source source) {
    if (source_ != source) return;
    // Cleared before PenUp, so PenActive() is already false there, while held_ is emptied only
    // after it.
    source_ = Source::None;
    touchId_ = -1;
    PenUp(); // sees whether the stroke was held to its end
    if (StrokeHeld()) {
        held_.clear();
        update();
    }
}

void InkCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && FromMouse(event)) Down(Source::Mouse, event->position());
    event->accept();
}

void InkCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (FromMouse(event)) Move(Source::Mouse, event->position());
    event->accept();
}

void InkCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && FromMouse(event)) {
        Move(Source::Mouse, event->position());
        Up(Source::Mouse);
    }
    event->accept();
}

void InkCanvas::tabletEvent(QTabletEvent* event) {
    // The pen writes while it presses: a hovering pen moves over the surface without ink. A pen
    // without pressure levels only says that its tip is down.
    const bool touching = event->type() != QEvent::TabletRelease &&
                          (event->pressure() > 0.0 || event->buttons().testFlag(Qt::LeftButton));
    // Decided by contact and not by a press event, so a pen that was refused while another source
    // wrote begins its stroke at its next event after that source lifts.
    if (touching && source_ != Source::Tablet)
        Down(Source::Tablet, event->position());
    else if (touching)
        Move(Source::Tablet, event->position());
    else if (source_ == Source::Tablet)
        Up(Source::Tablet);
    event->accept();
}

bool InkCanvas::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: return HandleTouch(event);
    default: return QWidget::event(event);
    }
}

bool InkCanvas::HandleTouch(QEvent* event) {
    auto* touch = static_cast<QTouchEvent*>(event);
    // Qt sends no updates or end for a TouchBegin that was not accepted.
    event->accept();
    if (event->type() == QEvent::TouchCancel) {
        Up(Source::Touch);
        return true;
    }
    // The first finger writes; others that join are ignored, as a second pen would be.
    for (const QEventPoint& point : touch->points()) {
        // A finger that joined earlier is no longer in the Pressed state, so it does not take over
        // when the writing finger lifts.
        if (source_ == Source::None && point.state() == QEventPoint::Pressed) {
            touchId_ = point.id();
            Down(Source::Touch, point.position());
        } else if (source_ == Source::Touch && point.id() == touchId_) {
            if (point.state() == QEventPoint::Released) {
                Move(Source::Touch, point.position());
                Up(Source::Touch);
            } else if (point.state() == QEventPoint::Updated) {
                Move(Source::Touch, point.position());
            }
        }
    }
    return true;
}

void InkCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), kPaper);

    const QRectF field = ToWidget(WritingField());
    painter.setPen(QPen(kGuide, 1, Qt::DashLine));
    painter.drawLine(QPointF(field.center().x(), field.top() + 8), QPointF(field.center().x(), field.bottom() - 8));
    painter.drawLine(QPointF(field.left() + 8, field.center().y()), QPointF(field.right() - 8, field.center().y()));
    PaintBeneathInk(painter);

    painter.setPen(QPen(kInk, std::max(2.0, width() / 140.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // front() needs no check: Down and Move put no empty stroke into ink_.
    for (const auto& stroke : ink_) {
        QPainterPath path(ToWidget(stroke.front()));
        for (const QPointF& p : stroke) path.lineTo(ToWidget(p));
        // A path without length may leave no mark, so a lone point is drawn as a point, which the
        // round cap makes a dot.
        if (stroke.size() == 1)
            painter.drawPoint(ToWidget(stroke.front()));
        else
            painter.drawPath(path);
    }
}

} // namespace scribo
