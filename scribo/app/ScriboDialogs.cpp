#include "scribo/app/ScriboDialogs.h"

#include "platform/SoundDevices.h"
#include "settings/forms/TAboutForm.h"
#include "settings/forms/TSetForm.h"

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

} // namespace scribo::app
