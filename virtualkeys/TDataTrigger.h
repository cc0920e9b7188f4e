#pragma once

#include "core/TBasicReceiver.h"
#include "virtualkeys/TButtonManager.h"
#include "virtualkeys/TRegion.h"

#include <string>
#include <string_view>

namespace scribo {

// Watches the point stream of one input mode for taps on virtual keys. A stroke of any length whose
// box lies wholly inside a key raises that key's code once, when the pen leaves the tablet; a stroke
// that strays out of the key does nothing.
class TDataTrigger : public TBasicReceiver {
public:
    // The data definition file is looked for in folder (the program folder by default).
    explicit TDataTrigger(std::string folder = {});

    void Reset() override;
    // State is not looked at.
    void PutPoint(int X, int Y, int State) override;

    // Key: receiver letter, layout letter and file name run together.
    void LoadKeys(std::string_view Key) { Buttons_.Load(Key); }

    TButtonManager& Buttons() { return Buttons_; }
    const TButtonManager& Buttons() const { return Buttons_; }
    int StrokeCount() const { return StrokeCount_; }

    // Only the first stroke after a reset may be a key press. Handwriting sets it: a dot placed
    // inside a key while writing a character is ink, not a key.
    bool FirstOnly = false;

private:
    static constexpr TBox kNoBox{32760, 32760, -1, -1};

    void EndStroke();

    int StrokeCount_ = 0;
    TBox TapBox_ = kNoBox;
    bool HasPoints_ = false;
    TButtonManager Buttons_;
};

} // namespace scribo
