#pragma once

#include "platform/Colour.h"

#include <QDialog>

#include <functional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QColorDialog;
class QFrame;
class QSlider;

namespace scribo {

class TPadIni;

// The settings dialog "系统设置": the pen settings of the main object, edited in place. The
// main object hands it the settings and calls LoadControls before every showing; OK stores the
// controls into the settings and saves them, Cancel leaves both untouched.
class TSetForm : public QDialog {
public:
    explicit TSetForm(QWidget* parent = nullptr);

    void SetPadIni(TPadIni* settings) { settings_ = settings; }
    TPadIni* PadIni() const { return settings_; }

    // Why the voice proofreading cannot speak now (no sound device), or empty when it can. Set
    // before LoadControls: the box is then shown unticked and greyed with the reason, and the
    // stored choice is kept for when a sound device comes back.
    void SetVoiceUnavailable(const QString& reason) { voiceUnavailable_ = reason; }

    void LoadControls();
    void StoreControls();
    // The colour picked in the colour dialog goes to the panel only; OK stores it.
    void ColorSelected(platform::Colour colour);
    void BOkClick();
    void BCancelClick();

    // Shows why saving failed; a message box unless replaced.
    std::function<void(const QString&)> ShowError;
    // "忘记所学": empties what the engine learnt, once the user confirmed. The button is shown only
    // when this is set.
    std::function<void()> ForgetLearnt;
    // Asks whether to forget; a message box unless replaced.
    std::function<bool()> ConfirmForget;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void OpenColorDialog();
    void ForgetClick();
    platform::Colour PanelColour() const;

    TPadIni* settings_ = nullptr;
    QSlider* penWidthTrack_ = nullptr;
    QSlider* penUpTime_ = nullptr;
    QFrame* colorPanel_ = nullptr;
    QColorDialog* colorDialog_ = nullptr;
    QCheckBox* rainbowPen_ = nullptr;
    QButtonGroup* maoBiGroup_ = nullptr;
    QCheckBox* rRange_[5] = {};
    QCheckBox* voiceCorrect_ = nullptr;
    QCheckBox* lianXiang_ = nullptr;
    QCheckBox* autoHide_ = nullptr;
    QCheckBox* learn_ = nullptr;
    QAbstractButton* forget_ = nullptr;
    QButtonGroup* textRoute_ = nullptr;
    QCheckBox* autoStart_ = nullptr;
    QString voiceUnavailable_;
};

} // namespace scribo
