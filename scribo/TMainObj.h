#pragma once

#include "candidates/TUIConnector.h"
#include "scribo/TMainDialogs.h"
#include "core/TMainReceiver.h"
#include "core/TRootReceiver.h"
#include "output/TIMESend.h"
#include "penfunc/TAuxKeys.h"
#include "penfunc/TSignMainRcv.h"
#include "penfunc/TSimMouseReceiver.h"
#include "platform/DesktopActions.h"
#include "platform/PointerOutput.h"
#include "platform/VolumeMixer.h"
#include "recog/TRecogReceiver.h"
#include "settings/TPadIni.h"

#include <functional>
#include <memory>
#include <string>

namespace scribo {

// Everything outside the receiver tree that the root and its parts reach; all of it must
// outlive the root.
struct TMainObjOutside {
    platform::EventLoop& Loop;
    TIMESend::Outside Sender;
    platform::PointerOutput& Pointer;
    platform::VolumeMixer& Mixer;
    platform::DesktopActions& Desktop;
    CandidateWindowFactory& CandidateWindows;
    SignModePlatform SignMode;
    // The live ink of handwriting mode.
    std::function<std::unique_ptr<TFrontSign>()> MakeInk;
    TMainDialogs& Dialogs;
    // Shows an error the user should know of without stopping what goes on (a damaged settings
    // file: its values are replaced by the initial ones and writing goes on).
    std::function<void(const std::string& message)> ShowError;
    // Data files (engine, dictionary, key definitions, association files); the program folder
    // when empty.
    std::string Folder;
    // What the references above point into, when the root is to keep it alive: released after
    // every part of the root is gone.
    std::shared_ptr<void> Owned;
    // Signing needs the full-screen ink of a tablet; the writing pad has none, so with it the
    // signature commands (the pad's 签名 key among them) say so instead of entering a mode in
    // which nothing can be seen or sent.
    bool WithoutSignature = false;
    // The same while this answers true: the writing pad stands in for a tablet for a while.
    std::function<bool()> PadWrites;
};

// The root of the receiver tree: owns the text sender, the pen settings, the mode switch, the
// candidate coordinator and the auxiliary keys; executes the commands that concern the whole
// program (edit keys, dialogs, signature mode, function keys) and passes the rest up to the main
// form.
class TMainObj : public TRootReceiver {
public:
    explicit TMainObj(TMainObjOutside outside);
    ~TMainObj() override;

    void Reset() override;
    void PutPoint(int X, int Y, int State) override;
    void PutCommand(int Code) override;

    void ApplySettings();
    void ShowAbout();
    void ShowAboutBox() override;
    void ShowSettings();
    void EnterSignature();
    void SetLayout(std::uint8_t Letter) override;
    void ExecuteFunctionKey(int Code);
    // Empties what the engine learnt of the user's hand (the settings dialog asks first).
    void ForgetLearnt();
    // Opens the "教我写字" window.
    void ShowTeach();

    TIMESend& Sender() { return *Sender_; }
    TPadIni& Settings() { return *Settings_; }
    TMainReceiver& ModeSwitch() { return *ModeSwitch_; }
    TUIConnector& Connector() { return *Connector_; }
    TAuxKeys& AuxKeys() { return *AuxKeys_; }
    TRecogReceiver& RecogReceiver() { return *recog_; }
    TSimMouseReceiver& MouseReceiver() { return *mouse_; }
    TSignMainRcv& SignReceiver() { return *sign_; }

private:
    void ToggleMode();
    void OpenUserStore();
    void Learn(const std::vector<std::int16_t>& Ink, const std::string& Character);
    void ReportMissingHelpers();
    void ReportMissingKeys(const std::string& problem);

    TMainObjOutside outside_;
    std::unique_ptr<TIMESend> Sender_;
    std::unique_ptr<TMainReceiver> ModeSwitch_;
    std::unique_ptr<TUIConnector> Connector_;
    std::unique_ptr<TPadIni> Settings_;
    std::unique_ptr<TAuxKeys> AuxKeys_;
    // The mode receivers as they are, for the settings; owned by ModeSwitch_.
    TSimMouseReceiver* mouse_ = nullptr;
    TRecogReceiver* recog_ = nullptr;
    TSignMainRcv* sign_ = nullptr;
    // What kept the printed keys from loading, as last told; told again only when it changes.
    std::string keysProblem_;
};

} // namespace scribo
