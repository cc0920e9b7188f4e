/*
 * Builds the receiver tree on doubles and feeds it tablet reports. The constructor prepares a
 * private configuration folder, then the pad controller over a fake HID component, then the main
 * form, which calls back into BuildRoot for its root. From then on Plug chooses the device and the
 * report layout, and Pen packs a pen state into bytes that Report sends through the fake HID. The
 * rig keeps plain pointers to doubles that the pad or the tree owns, so the order of building and
 * tearing down matters.
 */
#include "testing/ScriboRig.h"

#include "ink/render/TFrontSign.h"
#include "pad/Calibration.h"
#include "pad/Firmware6370.h"
#include "pad/Pad_8f2_6370.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace scribo::testing {

namespace {

namespace fs = std::filesystem;

constexpr int kAreaSide = 1024;

fs::path FreshConfigFolder() {
    static std::atomic<int> made{0};
    // The process id keeps test programs running side by side apart, the counter keeps several
    // rigs in one program apart.
    fs::path folder =
        fs::temp_directory_path() / ("scribo-rig-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
    // A process that ended early may have left a folder under the same id; its settings must not
    // leak into this rig.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Coordinates travel low byte first: 1124 is 0x0464, so Low gives 0x64 and High gives 0x04.
std::uint8_t Low(int v) { return static_cast<std::uint8_t>(v & 0xFF); }
std::uint8_t High(int v) { return static_cast<std::uint8_t>((v >> 8) & 0xFF); }

} // namespace

ScriboRig::ScriboRig(std::string folder, bool withoutSignature)
    : config_(FreshConfigFolder()), folder_(std::move(folder)), withoutSignature_(withoutSignature) {
    // Everything the tree writes (settings, calibration record) stays in the rig's own folder.
    setenv("SCRIBO_CONFIG_HOME", config_.c_str(), 1);
    // Written before the pad and the form exist, so that the record is already there whenever they
    // look for it.
    WriteCalibrationRecord();

    auto hid = std::make_unique<FakeHidController>();
    // Ownership moves to the pad controller on the next line; this pointer stays for plugging and
    // reporting.
    hid_ = hid.get();
    pad_ = std::make_unique<TPadController>(std::move(hid), Clock);

    TMainFormHost host;
    host.CreateRoot = [this] { return BuildRoot(); };
    host.RunPositioningTool = [this] {
        ++PositioningRuns;
        WriteCalibrationRecord();
    };
    host.SetTray = [](int, const std::string&) {};
    host.SetTrayMenuAutoPopup = [](bool) {};
    host.ShowError = [this](const std::string& message) { Errors.push_back(message); };
    host.ShowNotice = [](const std::string&) {};
    host.Close = [] {};
    form_ = std::make_unique<TDarOdoroMain>(Clock, *pad_, std::move(host));
}

ScriboRig::~ScriboRig() {
    // The form holds a reference to the pad, so it has to go first.
    form_.reset();
    pad_.reset();
    std::error_code ignored;
    fs::remove_all(config_, ignored);
}

std::unique_ptr<TRootReceiver> ScriboRig::BuildRoot() {
    // An overlay from an earlier root belonged to that tree; the pointer stays null until MakeInk
    // runs for the new one.
    Overlay = nullptr;
    return std::make_unique<TMainObj>(TMainObjOutside{
        .Loop = Clock,
        // No voice program is started, and the machine counts as having no sound device.
        .Sender = {Keys, Clipboard, Clock, {Poster, Clock, Bell, [] { return false; }, [] { return false; }}},
        .Pointer = Pointer,
        .Mixer = Mixer,
        .Desktop = Desktop,
        .CandidateWindows = CandidateWindows,
        .SignMode = {Screen, Bitmaps, Pictures, SignWindows, folder_},
        .MakeInk = [this]() -> std::unique_ptr<TFrontSign> {
            auto overlay = std::make_unique<FakeOverlayWindow>(Beneath);
            Overlay = overlay.get();
            return std::make_unique<TFrontSign>(Screen, Bitmaps, std::move(overlay));
        },
        .Dialogs = Dialogs,
        .ShowError = [this](const std::string& message) { Errors.push_back(message); },
        .Folder = folder_,
        .Owned = {},
        .WithoutSignature = withoutSignature_,
        .PadWrites = {},
    });
}

void ScriboRig::WriteCalibrationRecord() const {
    // With the origin at 100 and a side of 1024 the area runs from 100 to 1124 on both axes.
    std::ofstream(config_ / kCalibrationFileName)
        << "[Calibration]\nLeft=" << kAreaOrigin << "\nTop=" << kAreaOrigin << "\nRight=" << kAreaOrigin + kAreaSide
        << "\nBottom=" << kAreaOrigin + kAreaSide << "\nLayoutType=M\n";
}

// The cast holds because BuildRoot, the form's only source of roots here, makes nothing but
// TMainObj; null stays null.
TMainObj* ScriboRig::Root() { return static_cast<TMainObj*>(form_->Root()); }

void ScriboRig::Plug(RigTablet tablet) {
    Unplug();
    std::unique_ptr<FakeHidDevice> device;
    if (tablet == RigTablet::Plain) {
        device = std::make_unique<FakeHidDevice>(0x04B4, 0xFEF3);
    } else {
        device = std::make_unique<FakeHidDevice>(0x08F2, 0x6370);
        if (tablet == RigTablet::SelfMapping)
            device->SetArea(kAreaOrigin, kAreaOrigin, kAreaOrigin + kAreaSide, kAreaOrigin + kAreaSide);
    }
    model_ = tablet;
    tablet_ = &hid_->Plug(std::move(device));
    // The manual clock moves only when told to, so the form's start delay has to be passed here.
    Clock.Advance(TDarOdoroMain::kStartDelayMs);
}

void ScriboRig::Unplug() {
    if (!tablet_) return;
    hid_->Unplug(*tablet_);
    tablet_ = nullptr;
}

void ScriboRig::Pen(int rawX, int rawY, std::uint8_t keys, std::uint16_t aux) {
    if (model_ == RigTablet::Plain) {
        Report({Low(rawX), High(rawX), Low(rawY), High(rawY), static_cast<std::uint8_t>(keys & 0x07)});
        return;
    }
    // The 6370 carries auxiliary key 0 in bit 4 of the key byte and keys 1 to 8 in the next byte.
    const auto keyByte = static_cast<std::uint8_t>((keys & 0x07) | ((aux & 0x01) << 4));
    // With keys 1 and aux 3 the key byte is 0x11 (delete and auxiliary key 0) and the byte after
    // it 0x01 (auxiliary key 1).
    Report({Low(rawX), High(rawX), Low(rawY), High(rawY), keyByte, static_cast<std::uint8_t>(aux >> 1), 0});
}

void ScriboRig::Report(std::vector<std::uint8_t> bytes, std::uint8_t reportId, bool scramble) {
    if (!tablet_) return;
    if (scramble && model_ != RigTablet::Plain) {
        // The mask is taken from the pad's own active model, so both sides agree on it; while no
        // such model is active the bytes go out as given.
        for (const auto& model : pad_->Models())
            if (const auto* scrambled = dynamic_cast<const TPad_8f2_6370*>(model.get()); scrambled && scrambled->Active)
                firmware6370::Scramble(bytes, scrambled->Mask);
    }
    hid_->Report(*tablet_, std::move(bytes), reportId);
}

void ScriboRig::TapKeys(std::uint8_t keys) {
    // Two reports: the first has the keys down, the second has none, which is the release.
    PenAway(keys);
    PenAway(0);
}

// Only the records go: the total in Keys.TypedCharacters, the dialog counts, PositioningRuns and
// the poster's set of existing windows keep their values.
void ScriboRig::ForgetRecords() {
    Log.Take();
    Keys.Typed.clear();
    Clipboard.text.clear();
    Poster.posted.clear();
    Bell.beeps.clear();
    Pointer.Events.clear();
    Desktop.Done.clear();
    Windows.clear();
    if (Overlay) Overlay->placements.clear();
    SignWindows.Log.clear();
    Errors.clear();
}

} // namespace scribo::testing
