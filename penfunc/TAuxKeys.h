#pragma once

#include "core/TBasicReceiver.h"
#include "penfunc/TssVolumeController.h"
#include "platform/DesktopActions.h"
#include "platform/VolumeMixer.h"

#include <string>
#include <vector>

namespace scribo {

// The auxiliary hardware keys of the tablet. Each change of one arrives as a pen state code of
// 256 + 2k (key k pressed) or 257 + 2k (released); "Aux_Key.ini" says what each state does. Web,
// mail, calculator, volume, mute and power-off are done here; any other configured code is raised
// to the root like a virtual key's. Sits above the mode switch, so the keys work in every mode.
class TAuxKeys : public TBasicReceiver {
public:
    static constexpr const char* kFileName = "Aux_Key.ini";
    static constexpr const char* kDefaultWebAddress = "www.wikipedia.org";

    // Reads the key file at path; by default the user's own copy in the configuration folder,
    // else the one shipped in the program folder. A file that is missing, cannot be read, or is
    // not text of single-byte lines (UTF-16) leaves the keys without actions and its reason in
    // Problem(): the keys are a convenience, and handwriting goes on without them.
    // mixer and desktop must outlive the receiver.
    TAuxKeys(platform::VolumeMixer& mixer, platform::DesktopActions& desktop, std::string path = {});

    // Acts on auxiliary-key states only; X and Y are not looked at. Throws EConvertError when the
    // configured value is not a decimal number (nothing is done then).
    void PutPoint(int X, int Y, int State) override;

    const std::string& WebAddress() const { return WebAddress_; }
    // Why the key file could not be used (naming it), or empty.
    const std::string& Problem() const { return Problem_; }
    TssVolumeController& Mixer() { return Mixer_; }

private:
    struct KeyLine {
        std::string Name;
        std::string Value;
        int Line; // 1-based, for the error message's log
    };

    // The first line of that name (names compare without regard to case); null when none.
    const KeyLine* FindKey(const std::string& name) const;
    void Execute(int code);

    std::vector<KeyLine> KeyList_;
    std::string WebAddress_ = kDefaultWebAddress;
    std::string Problem_;
    TssVolumeController Mixer_;
    platform::DesktopActions& Desktop_;
};

} // namespace scribo
