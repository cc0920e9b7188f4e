#pragma once

#include "platform/Bell.h"
#include "platform/PostedMessage.h"
#include "platform/Timer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace scribo {

// Spoken proofreading, the client side: hands every text to the voice program's panel, one byte
// a message, starting the voice program when its panel is not there, and asks it to end at the
// close only when this client started it.
class TVocalis {
public:
    static constexpr const char* kPanelCaption = "Vocalis Corvane";
    static constexpr std::uint32_t VM_SPEAKBYTE = 2028;
    static constexpr std::uint32_t WM_DESTROY = 2;
    // Something spoken less than this long ago makes a new text be dropped whole.
    static constexpr int kThrottleMs = 900;
    static constexpr int kBeepHz = 800, kBeepMs = 500;
    // A program started this long ago that has no panel yet is taken to have ended.
    static constexpr int kStartGraceMs = 5000;

    // What the client needs of the outside. WaveOutputAvailable is platform::WaveOutputAvailable
    // in the program (platform/SoundDevices.h); without it the client counts as having no sound
    // device. StartVoiceProgram defaults to starting VoiceProgramPath().
    struct Outside {
        platform::MessagePoster& Poster;
        platform::EventLoop& Loop;
        platform::Bell& Bell;
        std::function<bool()> WaveOutputAvailable;
        std::function<bool()> StartVoiceProgram;
    };

    explicit TVocalis(Outside outside);
    ~TVocalis();
    TVocalis(const TVocalis&) = delete;
    TVocalis& operator=(const TVocalis&) = delete;

    bool Enabled() const { return enabled_; }
    // Enabling starts the voice program when its panel is not found; without a sound output
    // device the client stays disabled.
    void SetEnabled(bool value);

    int Speed() const { return speed_; }
    void SetSpeed(int value) { speed_ = value; }

    // True when this client started the voice program (and will ask it to end).
    bool Started() const { return started_; }

    // Posts the GBK text byte by byte, full-width digits and letters as their ASCII byte.
    void Speak(std::string_view gbk);

    // The voice program this client starts: "Vocalis/Parlanto" in the program folder.
    static std::string VoiceProgramPath();

private:
    void StartVoiceProgram();
    void PostByte(unsigned char byte);

    Outside outside_;
    std::unique_ptr<platform::Timer> throttle_;
    bool enabled_ = false;
    bool started_ = false;
    std::int64_t startedAt_ = 0;
    int speed_ = 0;
};

} // namespace scribo
