#pragma once

#include <QDialog>

class QLabel;

namespace scribo {

class ScrollingText;

// The about box "手写连笔识别系统": the product's name, edition and version over a slowly
// scrolling text, and a button to close it.
class TAboutForm : public QDialog {
public:
    explicit TAboutForm(QWidget* parent = nullptr);

    void suiButton1Click() { accept(); }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FormCreate();

    QLabel* mainTitle_ = nullptr;
    ScrollingText* scrollText_ = nullptr;
};

} // namespace scribo
