#pragma once

#include "penfunc/SignWindows.h"
#include "platform/qt/ImageCanvas.h"

#include <QImage>
#include <QWidget>

namespace scribo {

// The signature surface: a borderless full-screen window over everything that shows a picture
// of the screen taken on entry, with the ink drawn on top. It never takes the keyboard focus,
// so the application the signature is meant for keeps it.
class TSignOnForm : public QWidget, public SignSurface {
public:
    TSignOnForm();

    void CaptureScreen() override;
    void Show() override;
    void Hide() override { hide(); }
    void PaintBackground() override;
    platform::Canvas& InkCanvas() override { return Canvas_; }

    const QImage& BackImage() const { return BackImage_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage BackImage_;
    platform::qt::ImageCanvas Canvas_;
};

} // namespace scribo
