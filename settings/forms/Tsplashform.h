#pragma once

#include <QWidget>

class QLabel;

namespace scribo {

// The window shown while Scribo starts: a picture and the edition and version. It takes no
// input: pointer and pen go through it to the windows beneath.
class Tsplashform : public QWidget {
public:
    static constexpr int kWidth = 439;
    static constexpr int kHeight = 277;

    explicit Tsplashform(QWidget* parent = nullptr);

    // On a screen under 600 pixels high the splash is shown at 450 by 300.
    void FitScreenHeight(int screenHeight);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* version_ = nullptr;
};

} // namespace scribo
