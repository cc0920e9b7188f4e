#pragma once

#include "penfunc/SignWindows.h"
#include "platform/qt/ImageCanvas.h"

#include <QImage>
#include <QWidget>

#include <memory>

namespace scribo {

// The signature surface: a borderless full-screen window over everything that shows a picture
// of the screen taken on entry, with the ink drawn on top. It never takes the keyboard focus,
// so the application the signature is meant for keeps it. Both full-screen images, the picture
// and the ink canvas, exist only from the capture until the surface is hidden.
class TSignOnForm : public QWidget, public SignSurface {
public:
    TSignOnForm();

    void CaptureScreen() override;
    void Show() override;
    void Hide() override;
    void PaintBackground() override;
    platform::Canvas& InkCanvas() override;

    const QImage& BackImage() const { return BackImage_; }
    // Whether the ink canvas exists (from the capture until hidden).
    bool HoldsCanvas() const { return Canvas_ != nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage BackImage_;
    std::unique_ptr<platform::qt::ImageCanvas> Canvas_;
};

} // namespace scribo
