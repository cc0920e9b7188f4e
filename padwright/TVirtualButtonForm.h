#pragma once

#include "padwright/PositioningWizard.h"

#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace scribo {

// The positioning wizard's window: three pages (tablet type, locating the dots, testing the keys)
// that only the wizard turns, and the buttons under them. It draws what PositioningWizard decides
// and shows its errors in message boxes that do not hold up the tablet's reports.
class TVirtualButtonForm : public QWidget {
public:
    TVirtualButtonForm(platform::HidDeviceController& hid, platform::EventLoop& loop, std::string programFolder = {},
                       std::string configFolder = {});
    ~TVirtualButtonForm() override;

    PositioningWizard& Wizard() { return wizard_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* MakeTypePage();
    QWidget* MakeLocatingPage();
    QWidget* MakeTestPage();
    void Draw();
    void ShowError(const std::string& message);

    PositioningWizard wizard_;
    QTabWidget* pages_ = nullptr;
    QRadioButton* standard_ = nullptr;
    QRadioButton* network_ = nullptr;
    QLabel* serPanel_ = nullptr;
    QLabel* progressLabel_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    std::array<QLabel*, TShowButtons::kPanelCount> panels_{};
    QPushButton* typeSelectBtn_ = nullptr;
    QPushButton* backTypeSelectBtn_ = nullptr;
    QPushButton* confirmBtn_ = nullptr;
    bool drawing_ = false;
};

} // namespace scribo
