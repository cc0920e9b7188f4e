#include "output/TVocalis.h"

#include "output/ConvertWidth.h"
#include "platform/Gbk.h"
#include "platform/Log.h"
#include "platform/ProcessStart.h"
#include "platform/ProgramFolder.h"

namespace scribo {

TVocalis::TVocalis(Outside outside) : outside_(std::move(outside)), throttle_(outside_.Loop.CreateTimer()) {
    if (!outside_.StartVoiceProgram)
        outside_.StartVoiceProgram = [] {
            std::string error;
            if (platform::StartDetached(VoiceProgramPath(), {}, &error)) return true;
            platform::LogWarning("voice", "cannot start the voice program: " + error);
            return false;
        };
    throttle_->SetHandler([this] { throttle_->Stop(); });
    SetEnabled(true);
}

TVocalis::~TVocalis() {
    if (started_) outside_.Poster.Post(kPanelCaption, {WM_DESTROY, 0, 0});
    started_ = false;
}

std::string TVocalis::VoiceProgramPath() { return platform::ProgramFolder() + "Vocalis/Parlanto"; }

void TVocalis::SetEnabled(bool value) {
    if (value && !(outside_.WaveOutputAvailable && outside_.WaveOutputAvailable())) value = false;
    enabled_ = value;
    if (value) StartVoiceProgram();
}

// Also when this client started the program before and the user has closed it since: enabling is
// when speaking is expected to work again. A program we have just started may not show its panel
// yet, and is not started twice.
void TVocalis::StartVoiceProgram() {
    if (outside_.Poster.WindowExists(kPanelCaption)) return;
    if (started_ && outside_.Loop.NowMs() - startedAt_ < kStartGraceMs) return;
    if (outside_.StartVoiceProgram()) {
        started_ = true;
        startedAt_ = outside_.Loop.NowMs();
    } else {
        started_ = false;
        outside_.Bell.Beep(kBeepHz, kBeepMs);
    }
}

void TVocalis::Speak(std::string_view gbk) {
    if (!enabled_ || throttle_->IsActive()) return;
    throttle_->Start(kThrottleMs);
    for (std::size_t i = 0; i < gbk.size();) {
        const std::size_t length = platform::CharLength(gbk, i);
        if (const char ascii = FullWidthAlphanumeric(gbk, i)) {
            PostByte(static_cast<unsigned char>(ascii));
        } else {
            for (std::size_t k = 0; k < length; ++k) PostByte(static_cast<unsigned char>(gbk[i + k]));
        }
        i += length;
    }
}

void TVocalis::PostByte(unsigned char byte) { outside_.Poster.Post(kPanelCaption, {VM_SPEAKBYTE, byte, speed_}); }

} // namespace scribo
