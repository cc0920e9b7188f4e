#pragma once

#include "writingpad/InkCanvas.h"
#include "writingpad/PrintedKeys.h"
#include "writingpad/WritingPadTablet.h"

#include <QTimer>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace scribo {

// The on-screen writing pad for users without a supported tablet. Its whole client area is the
// writing area (0..1024 on each axis, y downwards) with the virtual keys of the blank layout
// drawn where a tap hits them. Whatever writes on its canvas (a mouse, the desktop's pen, a finger)
// writes through the emulated tablet. It stays on top and never takes the keyboard focus, so the
// recognised text goes to the application beneath; it comes back where the user last put it.
class WritingPadWindow : public InkCanvas {
public:
    static constexpr int kDefaultSide = 340;
    static constexpr int kDefaultInkPauseMs = 600;

    WritingPadWindow(std::shared_ptr<WritingPadTablet> tablet, std::vector<PrintedKey> keys, QWidget* parent = nullptr);
    ~WritingPadWindow() override;

    const std::vector<PrintedKey>& Keys() const { return keys_; }
    // The pad controller holds the pad's tablet: no real tablet is there, or none can write yet.
    bool InUse() const { return tablet_->HasInputSink(); }
    // The pad controller took the pad's tablet (true) or gave it up for a real tablet (false).
    std::function<void(bool inUse)> OnInUseChanged;
    // The ink drawn on the pad disappears this long after the pen left it, as the character is
    // recognised after the same pause. The program answers with its recognition interval, asked at
    // every pen-up so that a change in the settings holds at once; unset, kDefaultInkPauseMs.
    std::function<int()> InkPauseMs;
    // The writing area in global screen coordinates.
    QRect WritingAreaOnScreen() const;
    // Writes the window's place and size into the configuration folder now.
    void SavePlacement();

    // An error raised by the code behind the pad controller while handling the pen. Logged when
    // unset; the program may show it instead. It never leaves the window's event handlers.
    std::function<void(const std::exception&)> OnError;
    // The pad was hidden while a character was unfinished (the pen down, or the pause before
    // recognition running). The stroke has ended at the tablet and the pad's ink is gone; the
    // program drops the group of writing, so that nothing half-written is typed.
    std::function<void()> OnCharacterAbandoned;
    // The key under the pen while a stroke that began on it stays inside it; null otherwise.
    const PrintedKey* PressedKey() const;

protected:
    void PenDown(QPointF units) override;
    void PenMove(QPointF units) override;
    void PenUp() override;
    QRectF WritingField() const override;
    void PaintBeneathInk(QPainter& painter) const override;
    bool HoldsStroke(QPointF first, QPointF now) const override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void AbandonCharacter();
    void DrawKey(QPainter& painter, const PrintedKey& key) const;
    const PrintedKey* KeyAt(QPointF units) const;
    using InkCanvas::ToWidget;
    QRectF ToWidget(const TRegion& region) const;
    template <typename F> void Guarded(F&& feed);
    void RestorePlacement();
    void PlacementChanged();

    std::shared_ptr<WritingPadTablet> tablet_;
    std::vector<PrintedKey> keys_;
    QTimer inkTimer_;
    QTimer saveTimer_;
};

} // namespace scribo
