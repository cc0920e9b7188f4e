#pragma once

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <cstdint>
#include <vector>

class QPainter;

namespace scribo {

// A surface to write on with a left-button mouse drag, a pen the desktop drives (it writes while
// its pressure is above zero) or a finger: one of them at a time, its strokes kept and drawn in
// writing-area units (0..1024 on each axis, y downwards) over the whole widget, on paper with a
// faint cross that helps to size a character. The writing pad and the teaching window write on it.
class InkCanvas : public QWidget {
public:
    static constexpr double kUnits = 1024.0;

    explicit InkCanvas(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // The strokes drawn since the ink was last cleared, in writing-area units.
    const std::vector<std::vector<QPointF>>& Strokes() const { return ink_; }
    bool ShowsInk() const { return !ink_.empty(); }
    void ClearInk();
    // The strokes as the engine reads a character: x, y pairs, (-1, 0) after each stroke and
    // (-1, -1) at the end. Empty when there is no ink.
    std::vector<std::int16_t> EngineInk() const;

protected:
    // The pen touched, moved or left; its point is already part of the kept stroke.
    virtual void PenDown(QPointF /*units*/) {}
    virtual void PenMove(QPointF /*units*/) {}
    virtual void PenUp() {}
    // The part of the surface meant for writing, where the guide cross is drawn; all of it unless
    // a subclass keeps some for other things.
    virtual QRectF WritingField() const { return {0, 0, kUnits, kUnits}; }
    // Drawn over the paper and the guide, beneath the ink.
    virtual void PaintBeneathInk(QPainter& /*painter*/) const {}
    // Asked when a stroke begins and at every move while it is held: true keeps the stroke that
    // began at `first` held back at `now`, kept aside and not drawn, as when it presses something
    // printed on the surface. On the first false it becomes ink from its first point and stays so.
    virtual bool HoldsStroke(QPointF /*first*/, QPointF /*now*/) const { return false; }
    // The stroke in progress is held back; still so in PenUp for a stroke held to its end.
    bool StrokeHeld() const { return !held_.empty(); }
    // Where the held stroke began; only while StrokeHeld().
    QPointF HeldStrokeStart() const { return held_.front(); }

    // A pen is writing (pressed, not yet lifted).
    bool PenActive() const { return source_ != Source::None; }
    // Forgets the writing pen (and a held stroke) without PenUp, as when the surface goes away
    // under it.
    void DropPen();

    QPointF ToUnits(QPointF pos) const;
    QPointF ToWidget(QPointF units) const;
    QRectF ToWidget(QRectF units) const;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;
    bool event(QEvent* event) override;

private:
    enum class Source { None, Mouse, Tablet, Touch };

    void Down(Source source, QPointF pos);
    void Move(Source source, QPointF pos);
    void Up(Source source);
    bool HandleTouch(QEvent* event);

    Source source_ = Source::None;
    int touchId_ = -1;
    std::vector<std::vector<QPointF>> ink_; // writing-area units
    std::vector<QPointF> held_;             // the stroke in progress while HoldsStroke keeps it
};

} // namespace scribo
