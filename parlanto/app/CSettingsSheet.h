#pragma once

#include "parlanto/VoiceLibrary.h"
#include "parlanto/VoiceSettings.h"

#include <QDialog>

#include <string>
#include <vector>

class QTabWidget;

namespace scribo {

// The settings sheet with its four pages: window, prompts, read-aloud and voice library. Each
// page is filled from the settings and writes them back only when the sheet closes with OK.
class CSettingsSheet : public QDialog {
    Q_OBJECT
public:
    // programFolder: where the voice libraries are looked for; current: the voice in use, whose
    // folder and file name a choice on the voice library page changes.
    CSettingsSheet(VoiceSettings& settings, VoiceLibInfo& current, const std::string& programFolder, int firstPage,
                   QWidget* owner = nullptr);

    QTabWidget* Pages() const { return pages_; }
    void accept() override;

private:
    QWidget* WindowPage();
    QWidget* RemindPage();
    QWidget* ReadPage();
    QWidget* LibPage();

    VoiceSettings& settings_;
    VoiceLibInfo& current_;
    std::string programFolder_;
    std::vector<VoiceLibInfo> libraries_;
    QTabWidget* pages_;
};

// The text beside a speed slider: 快40%, 慢20%, 相同.
QString SpeedLabel(int speed);

} // namespace scribo
