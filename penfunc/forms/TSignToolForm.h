#pragma once

#include "penfunc/SignWindows.h"

#include <QTimer>
#include <QWidget>

class QPushButton;

namespace scribo {

// The signature tool window in the top-right corner: send, clear and exit, with the tablet key
// that stands for each. It never takes the focus, so a click on it leaves the keyboard with the
// application the signature is pasted into.
class TSignToolForm : public QWidget, public SignToolWindow {
public:
    static constexpr int kWidth = 258;
    static constexpr int kHeight = 134;
    static constexpr int kSendDelayMs = 100;

    TSignToolForm();

    void Show() override;
    void Hide() override { hide(); }
    void SetSendEnabled(bool on) override;
    bool SendEnabled() const override;
    void BringToFront() override { raise(); }
    int Width() const override { return width(); }
    void MoveTo(int left, int top) override { move(left, top); }

private:
    void Raise(int code) {
        if (OnCommand) OnCommand(code);
    }
    void SendBtnClick();
    void SendTimerTimer();

    QPushButton* SendBtn_;
    QTimer SendTimer_;
};

} // namespace scribo
