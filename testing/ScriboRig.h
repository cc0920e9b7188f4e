#pragma once

#include "testing/RecordingCandidateWindows.h"
#include "scribo/TDarOdoroMain.h"
#include "scribo/TMainDialogs.h"
#include "scribo/TMainObj.h"
#include "testing/FakeOverlayWindow.h"
#include "testing/OutputFakes.h"
#include "pad/PadController.h"
#include "testing/FakeHid.h"
#include "testing/FakeDesktop.h"
#include "testing/FakeSignWindows.h"
#include "platform/fake/FakeScreen.h"
#include "platform/fake/ManualClock.h"
#include "platform/qt/ImageCanvas.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace scribo::testing {

// Dialogs that close at once: the about box counts, the settings dialog is cancelled.
struct FakeMainDialogs : TMainDialogs {
    void ShowAboutModal() override { ++Abouts; }
    bool ShowSettingsModal(TPadIni&) override {
        ++SettingsShown;
        return false;
    }
    void ShowTeachWindow(TRecog& recog) override { TeachWindowOver = &recog; }
    void DropTeachWindow() override { TeachWindowOver = nullptr; }
    int Abouts = 0;
    int SettingsShown = 0;
    TRecog* TeachWindowOver = nullptr; // the recogniser of the open teaching window
};

// Keys that also keep what was typed, and a count of it that outlives ForgetRecords.
struct CountingKeys : FakeKeys {
    using FakeKeys::FakeKeys;
    bool TypeCharacters(std::u32string_view characters) override {
        TypedCharacters += static_cast<long>(characters.size());
        for (char32_t c : characters) platform::AppendUtf8(Typed, c);
        return FakeKeys::TypeCharacters(characters);
    }
    std::string Typed; // UTF-8
    long TypedCharacters = 0;
};

// The tablets the rig can plug in.
enum class RigTablet {
    Plain,       // 04B4:FEF3, plain reports, mapped through the rig's calibration record
    SelfMapping, // 08F2:6370 with its writing area in its memory: scrambled, maps itself
    Scrambled,   // 08F2:6370 without an area: scrambled, mapped through the calibration record
};

// Scribo's whole receiver tree as the program builds it (main form, root, mode switch, the
// recogniser over the real engine and dictionary, coordinator, text sender, mouse, signature and
// auxiliary keys), with doubles for everything outside it, on one manual clock. Reports enter at
// the fake HID component, so every point takes the road a tablet's takes.
//
// The rig has a configuration folder of its own (settings, calibration record), removed at the
// end; the data files come from folder, the program folder when empty.
class ScriboRig {
public:
    // The writing area of the rig's tablets in raw units: 1024 raw units a side, so that a raw
    // value is the writing-area value plus kAreaOrigin on both tablets.
    static constexpr int kAreaOrigin = 100;

    // withoutSignature: the root as the program builds it for the writing pad.
    explicit ScriboRig(std::string folder = {}, bool withoutSignature = false);
    ~ScriboRig();
    ScriboRig(const ScriboRig&) = delete;
    ScriboRig& operator=(const ScriboRig&) = delete;

    // Plugs a tablet in (unplugging the one there) and lets the main form enable input.
    void Plug(RigTablet tablet);
    void Unplug();
    bool Plugged() const { return tablet_ != nullptr; }
    RigTablet PluggedModel() const { return model_; }

    // One report of the plugged tablet: the pen at raw (x, y), (0, 0) when away; keys bit 0
    // delete, bit 1 select, bit 2 switch; aux: the nine auxiliary keys (6370 only), bit k key k.
    void Pen(int rawX, int rawY, std::uint8_t keys = 0, std::uint16_t aux = 0);
    // The pen at writing-area units, as a user writing inside the area.
    void PenAt(int x, int y, std::uint8_t keys = 0) { Pen(x + kAreaOrigin, y + kAreaOrigin, keys); }
    void PenAway(std::uint8_t keys = 0) { Pen(0, 0, keys); }
    // A report of exactly these bytes (scrambled as the 6370 would when scramble is set).
    void Report(std::vector<std::uint8_t> bytes, std::uint8_t reportId = 1, bool scramble = true);
    // Presses and releases the given tablet keys with the pen away.
    void TapKeys(std::uint8_t keys);

    TDarOdoroMain& Form() { return *form_; }
    // Null when the main form could not build it or has freed it.
    TMainObj* Root();
    TPadController& Pad() { return *pad_; }

    // Everything the doubles recorded so far is forgotten (a long run keeps memory flat).
    void ForgetRecords();

    platform::fake::ManualClock Clock;
    OutputLog Log{Clock};
    CountingKeys Keys{Log};
    FakeClipboard Clipboard{Log};
    FakePoster Poster;
    FakeBell Bell;
    FakePointer Pointer;
    FakeMixer Mixer;
    FakeDesktop Desktop;
    std::vector<std::string> Windows; // the candidate windows' journal
    RecordingWindows CandidateWindows{Windows};
    platform::fake::FakeScreen Screen{{1024, 768}};
    platform::qt::ImageBitmapFactory Bitmaps;
    platform::qt::ImageCanvas Beneath{{1024, 768}}; // the screen under the live ink
    FakeSignWindows SignWindows{{1024, 768}};
    FakePictureClipboard Pictures;
    FakeMainDialogs Dialogs;
    FakeOverlayWindow* Overlay = nullptr; // the live ink's window, owned by the tree
    std::vector<std::string> Errors;      // messages the user was shown
    int PositioningRuns = 0;

private:
    std::unique_ptr<TRootReceiver> BuildRoot();
    void WriteCalibrationRecord() const;

    std::filesystem::path config_;
    std::string folder_;
    bool withoutSignature_ = false;
    FakeHidController* hid_ = nullptr;
    FakeHidDevice* tablet_ = nullptr;
    RigTablet model_ = RigTablet::Plain;
    std::unique_ptr<TPadController> pad_;
    std::unique_ptr<TDarOdoroMain> form_;
};

} // namespace scribo::testing
