#pragma once

#include "platform/DesktopActions.h"
#include "platform/PictureClipboard.h"
#include "platform/PointerOutput.h"
#include "platform/VolumeMixer.h"

#include <optional>
#include <string>
#include <vector>

namespace scribo::testing {

// A mixer whose controls are plain values; a control set to nothing is missing.
struct FakeMixer : platform::VolumeMixer {
    std::optional<platform::StereoLevel> Level = platform::StereoLevel{0x8000, 0x8000};
    std::optional<bool> Muted = false;
    int Writes = 0;

    std::optional<platform::StereoLevel> ReadVolume() override { return Level; }
    void WriteVolume(platform::StereoLevel level) override {
        ++Writes;
        if (Level) Level = level;
    }
    std::optional<bool> ReadMute() override { return Muted; }
    void WriteMute(bool muted) override {
        ++Writes;
        if (Muted) Muted = muted;
    }
};

// Records what the desktop was asked to do, one word an action.
struct FakeDesktop : platform::DesktopActions {
    std::vector<std::string> Done;

    void OpenUrl(const std::string& url) override { Done.push_back("open " + url); }
    void StartCalculator() override { Done.push_back("calculator"); }
    bool ShutDown() override {
        Done.push_back("power off");
        return true;
    }
};

// Records pointer events as "buttons N", "move DX,DY" and "beep".
struct FakePointer : platform::PointerOutput {
    std::vector<std::string> Events;

    void SendButtons(int flags) override { Events.push_back("buttons " + std::to_string(flags)); }
    void MoveBy(int dx, int dy) override { Events.push_back("move " + std::to_string(dx) + "," + std::to_string(dy)); }
    void Beep() override { Events.push_back("beep"); }
};

} // namespace scribo::testing
