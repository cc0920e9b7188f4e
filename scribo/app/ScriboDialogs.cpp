#include "scribo/app/ScriboDialogs.h"

#include "platform/SoundDevices.h"
#include "settings/forms/TAboutForm.h"
#include "settings/forms/TSetForm.h"
#include "writingpad/TeachWindow.h"

namespace scribo::app {

ScriboDialogs::ScriboDialogs() = default;
ScriboDialogs::~ScriboDialogs() = default;

void ScriboDialogs::ShowAboutModal() {
    if (!about_) about_ = std::make_unique<TAboutForm>();
    about_->exec();
}

bool ScriboDialogs::ShowSettingsModal(TPadIni& settings) {
    if (!settings_) settings_ = std::make_unique<TSetForm>();
    settings_->SetPadIni(&settings);
    settings_->ForgetLearnt = ForgetLearnt;
    settings_->SetVoiceUnavailable(platform::WaveOutputAvailable() ? QString()
                                                                   : QString::fromUtf8("没有可用的声音设备"));
    settings_->LoadControls();
    return settings_->exec() == QDialog::Accepted;
}

// Made only when asked for, so that nothing of it can take the focus from the user's application
// before; once open it is an ordinary window, which the user types into.
void ScriboDialogs::ShowTeachWindow(TRecog& recog) {
    if (!teach_) teach_ = std::make_unique<TeachWindow>(recog);
    teach_->showNormal();
    teach_->raise();
    teach_->activateWindow();
}

void ScriboDialogs::DropTeachWindow() { teach_.reset(); }

} // namespace scribo::app
