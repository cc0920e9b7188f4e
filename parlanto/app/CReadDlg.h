#pragma once

#include "parlanto/CMsgThread.h"
#include "parlanto/VoiceMessages.h"

#include <QWidget>

#include <functional>
#include <string>

class QPlainTextEdit;
class QProgressBar;

namespace scribo {

// The read window: the text being read aloud with the character being read selected, and a
// progress bar. Any key pauses or resumes the reading.
class CReadDlg : public QWidget, public ReadView {
    Q_OBJECT
public:
    CReadDlg(std::function<void(ThreadMessage)> postToThread, QWidget* owner);

    // Puts text (GBK) into the window, with nothing read yet; the read worker shows it.
    void Load(const std::string& text);

    // Called by the read worker's thread; carried over to the window's thread.
    void ShowReadWindow() override;
    void ShowReadPosition(std::size_t from, std::size_t to, int percent) override;
    void HideReadWindow() override;
    void ReadFinished() override;

    // The reading ended from this window: the user closed it, or the whole text has been read.
    std::function<void()> OnEnded;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Select(int from, int to, int percent);

    std::function<void(ThreadMessage)> post_;
    QPlainTextEdit* edit_;
    QProgressBar* progress_;
    std::string text_;
    bool paused_ = false;
};

} // namespace scribo
