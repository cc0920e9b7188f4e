#pragma once

#include "platform/OverlayWindow.h"
#include "platform/qt/ImageCanvas.h"

#include <QPainter>
#include <QRegion>

#include <vector>

namespace scribo::testing {

// An overlay that records what is asked of it and, like the real one, brings the screen content
// beneath onto its canvas wherever its shape grows. The screen beneath is an image the test owns.
class FakeOverlayWindow : public platform::OverlayWindow {
public:
    explicit FakeOverlayWindow(const platform::qt::ImageCanvas& screenBeneath)
        : beneath_(screenBeneath), canvas_(screenBeneath.GetSize(), platform::kBlack) {}

    platform::Canvas& GetCanvas() override { return canvas_; }
    void PlaceTopmost(const platform::Rect& bounds) override { placements.push_back(bounds); }
    void ShowWithoutActivating() override { shown = true; }
    void Hide() override { shown = false; }
    bool IsShown() const override { return shown; }

    void SetShape(std::span<const platform::Rect> rects) override {
        const QRegion old = ToRegion(shape);
        shape.assign(rects.begin(), rects.end());
        QPainter painter(&canvas_.Image());
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : ToRegion(shape).subtracted(old)) painter.drawImage(r.topLeft(), beneath_.Image(), r);
        ++shapeChanges;
    }

    bool ShapeContains(platform::Point p) const { return ToRegion(shape).contains(QPoint(p.X, p.Y)); }

    std::vector<platform::Rect> shape;
    std::vector<platform::Rect> placements;
    bool shown = false;
    int shapeChanges = 0;

private:
    static QRegion ToRegion(const std::vector<platform::Rect>& rects) {
        QRegion region;
        for (const auto& r : rects) region += QRect(r.Left, r.Top, r.Width(), r.Height());
        return region;
    }

    const platform::qt::ImageCanvas& beneath_;
    platform::qt::ImageCanvas canvas_;
};

} // namespace scribo::testing
