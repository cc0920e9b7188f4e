/*
 * Builds the receiver tree and works as its hub: pen points go down to the auxiliary keys, the
 * mode switch and the candidate coordinator, while commands raised by those parts come back up
 * into one dispatcher. That dispatcher turns a code into keystrokes, text, dialogs or a mode
 * change, and raises to the owner what it does not handle itself. Commands carry only a code, so
 * results, pending text and the current mode are fetched from the part that holds them. The parts
 * share one settings object, whose values are pushed into them at start and again after the
 * settings dialog is confirmed.
 */
#include "scribo/TMainObj.h"

#include "core/CommandCodes.h"
#include "core/FunctionKeyTable.h"
#include "platform/Gbk.h"
#include "platform/Log.h"
#include "platform/VirtualKeys.h"
#include "virtualkeys/DataDefinitionErrors.h"

namespace scribo {

namespace {

// The mode receivers fit the mode switch through these adapters, which add nothing but the
// virtual-key loading every mode receiver has.
template <typename Receiver> class ModeAdapter : public TModeReceiver {
public:
    template <typename... Args> explicit ModeAdapter(Args&&... args) : inner_(std::forward<Args>(args)...) {
        // The handler captures this adapter's address, so the adapter must stay where it was
        // built; the root keeps each one on the heap and moves only the pointer to it.
        inner_.OnCommand = [this](int code) { RaiseCommand(code); };
    }
    void Reset() override { inner_.Reset(); }
    void PutPoint(int X, int Y, int State) override { inner_.PutPoint(X, Y, State); }
    void PutCommand(int Code) override { inner_.PutCommand(Code); }
    void LoadKeys(std::string_view Key) override { inner_.LoadKeys(Key); }
    Receiver& Inner() { return inner_; }

private:
    Receiver inner_;
};

template <typename Receiver> void ApplyPen(Receiver& pen, const TPadIni& settings) {
    pen.SetRainBow(settings.RainBowPen());
    pen.SetPenWidth(settings.PenWidth());
    pen.SetPenColor(settings.PenColor());
    pen.SetSignStyle(static_cast<TSignStyle>(settings.SignStyle()));
}

} // namespace

// The order of construction matters: the settings are applied only once the sender, mode receivers
// and connector exist, because ApplySettings writes into all of them.
TMainObj::TMainObj(TMainObjOutside outside) : outside_(std::move(outside)) {
    // Points are dropped until the main form enables the root, which it does after its start delay
    // and any positioning.
    Enabled = false;
    Sender_ = std::make_unique<TIMESend>(outside_.Sender);

    auto mouse = std::make_unique<ModeAdapter<TSimMouseReceiver>>(outside_.Loop, outside_.Pointer, outside_.Folder);
    // The plain pointer is taken before ownership moves into the mode switch. It stays valid
    // because the move hands over the unique_ptr, not the receiver, and it dangles once
    // ModeSwitch_ is reset.
    mouse_ = &mouse->Inner();
    auto recog = std::make_unique<ModeAdapter<TRecogReceiver>>(outside_.Loop, outside_.MakeInk(), outside_.Folder);
    recog_ = &recog->Inner();
    auto sign = std::make_unique<ModeAdapter<TSignMainRcv>>(outside_.SignMode);
    sign_ = &sign->Inner();
    ModeSwitch_ = std::make_unique<TMainReceiver>(std::move(mouse), std::move(recog), std::move(sign),
                                                  [this] { sign_->ShowSurface(); });
    BindToParent(*ModeSwitch_, *this);

    Connector_ = std::make_unique<TUIConnector>(outside_.Loop, outside_.CandidateWindows, outside_.Folder);
    BindToParent(*Connector_, *this);
    // Both callbacks reach the recogniser owned by ModeSwitch_, so the connector has to be
    // destroyed before the mode switch, as the destructor does.
    Connector_->OnTeach = [this](const std::vector<std::int16_t>& ink, const std::string& character) {
        Learn(ink, character);
    };
    Connector_->OnTakeBack = [this] { recog_->Engine().Recog().UserStore().TakeBackLast(); };

    Settings_ = std::make_unique<TPadIni>();
    try {
        Settings_->LoadSettings();
    } catch (const std::exception& error) {
        // A damaged settings file must not keep the user from writing: its message is shown
        // and the values read so far, or the initial ones, stay in force.
        platform::LogWarning("core", error.what());
        if (outside_.ShowError) outside_.ShowError(error.what());
    }
    ApplySettings();
    OpenUserStore();
    outside_.Dialogs.ForgetLearnt = [this] { ForgetLearnt(); };

    AuxKeys_ = std::make_unique<TAuxKeys>(outside_.Mixer, outside_.Desktop);
    BindToParent(*AuxKeys_, *this);
    ReportMissingHelpers();
}

void TMainObj::ReportMissingHelpers() {
    // Association and the auxiliary keys are helps: without their files handwriting works all
    // the same, so the user is told once, in one message, what is off and which file is to blame.
    std::string message;
    // Each problem starts with its own line break, so the heading can be put in front afterwards
    // and an empty string still means nothing is wrong.
    for (const std::string& problem : Connector_->AssociationProblems()) message += "\n联想词已停用：" + problem;
    if (!AuxKeys_->Problem().empty()) message += "\n辅助键已停用：" + AuxKeys_->Problem();
    if (message.empty()) return;
    message = "手写输入照常可用，但有文件无法读取：" + message;
    platform::LogWarning("core", message);
    if (outside_.ShowError) outside_.ShowError(message);
}

TMainObj::~TMainObj() {
    // The dialogs outlive the root, so the callback into it is cleared first. The teaching window
    // then goes while the recogniser it works on still exists, that is, before ModeSwitch_ is
    // reset.
    outside_.Dialogs.ForgetLearnt = nullptr;
    outside_.Dialogs.DropTeachWindow();
    AuxKeys_.reset();
    Settings_.reset();
    Connector_.reset();
    ModeSwitch_.reset();
    Sender_.reset();
}

void TMainObj::Reset() { ModeSwitch_->Reset(); }

void TMainObj::PutPoint(int X, int Y, int State) {
    if (!Enabled) return;
    AuxKeys_->PutPoint(X, Y, State);
    // The mode is read before the mode switch sees this point, so a mode change caused by the
    // point counts here only from the next one.
    if (ModeSwitch_->Mode() == TMainReceiver::kHandwriting) Connector_->PutCommand(cmShowCandidates);
    ModeSwitch_->PutPoint(X, Y, State);
    Connector_->PutPoint(X, Y, State);
}

void TMainObj::PutCommand(int Code) {
    // Function keys are looked up first, so a code that counts as one never reaches the switch
    // below, even when no action is found for it.
    if (IsFunctionKey(Code)) {
        ExecuteFunctionKey(Code);
        return;
    }
    switch (Code) {
    case cmSignExit: Connector_->PutCommand(cmShowCandidates); break;
    case cmPaste: Sender_->SendKey(VK_V, ModCtrl); break;
    case cmRecognized: Connector_->ShowResults(recog_->Engine().ResultList(), recog_->Engine().ResultInk()); break;
    case cmHideCandidates:
    case cmShowCandidates: Connector_->PutCommand(Code); break;
    case cmSendText: Sender_->SendText(Connector_->PendingText()); break;
    case cmSignature:
    case cmSignatureButton:
    case cmSignatureMenu: EnterSignature(); break;
    case cmAbout:
    case cmAboutAlt:
    case cmAboutMenu: ShowAbout(); break;
    case cmSettings:
    case cmSettingsButton:
    case cmSettingsMenu: ShowSettings(); break;
    case cmTeachMenu: ShowTeach(); break;
    case cmReplaceText: Sender_->ReplaceLast(Connector_->PendingText(), Connector_->PendingText()); break;
    case cmModeChanged: Connector_->SetPenMode(ModeSwitch_->Mode()); break;
    case cmDeleteKey: Connector_->StepBack(); break;
    case cmSelectKey: Connector_->SwitchCandidate(); break;
    case cmBackspace: Sender_->SendKey(VK_BACK); break;
    case cmSpace: Sender_->SendKey(VK_SPACE); break;
    case cmEnter:
    case cmEnterAlt: Sender_->SendKey(VK_RETURN); break;
    case cmDelete: Sender_->SendKey(VK_DELETE); break;
    case cmToggleMode: ToggleMode(); break;
    case cmExitAlt:
    // Both exit codes become the one the main form acts on. It only starts a timer then, so the
    // root is not destroyed while this call is still running.
    case cmExitMenu: RaiseCommand(cmExit); break;
    default: RaiseCommand(Code);
    }
}

// Pushes the current values into the parts without saving them. Learning from corrections is not
// among them: Learn reads that setting afresh each time.
void TMainObj::ApplySettings() {
    const TPadIni& s = *Settings_;
    Connector_->Association = s.LianXiang();
    Connector_->SetAutoHide(s.AutoHide());
    Sender_->SetVoiceVerify(s.VoiceCorrect());
    Sender_->SetRoute(s.TextRoute());
    recog_->Engine().SetRecogRange(s.GetRRange());
    recog_->Engine().SetRecogInterval(s.PenUpTime());
    ApplyPen(sign_->Pen(), s);
    ApplyPen(recog_->Ink(), s);
    sign_->ApplySignParams(s.SignBackColor(), s.SignShrinkScale());
}

void TMainObj::OpenUserStore() {
    // A damaged store is set aside by the store itself; the user hears of it once, here.
    const auto message = recog_->Engine().Recog().UserStore().Open();
    if (message && outside_.ShowError) outside_.ShowError(*message);
}

void TMainObj::Learn(const std::vector<std::int16_t>& Ink, const std::string& Character) {
    if (!Settings_->LearnFromCorrections() || Character.empty()) return;
    // The cast keeps bytes above 0x7F positive: where char is signed, 0xB0 would be -80 and widen
    // to 0xFFB0 in the 16-bit code. A single-byte character such as "A" is taught as its own
    // value, 0x41.
    const auto lead = static_cast<unsigned char>(Character[0]);
    const std::uint16_t code =
        Character.size() == 2 ? platform::GbkCode(lead, static_cast<unsigned char>(Character[1])) : lead;
    TRecogEngine& engine = recog_->Engine();
    engine.Recog().UserStore().Teach(code, Ink.data(), engine.RecogRange());
}

void TMainObj::ForgetLearnt() { recog_->Engine().Recog().UserStore().Forget(); }

void TMainObj::ShowTeach() { outside_.Dialogs.ShowTeachWindow(recog_->Engine().Recog()); }

// Leaves the candidate windows alone, unlike ShowAbout: the main form calls this one from the tray
// and hides and shows them itself, only while a tablet is attached. The two raised codes make it
// hold back the tray menu while the dialog is open.
void TMainObj::ShowAboutBox() {
    RaiseCommand(cmDialogOpen);
    outside_.Dialogs.ShowAboutModal();
    RaiseCommand(cmDialogClosed);
}

void TMainObj::ShowAbout() {
    Connector_->PutCommand(cmHideCandidates);
    ShowAboutBox();
    Connector_->PutCommand(cmShowCandidates);
}

void TMainObj::ShowSettings() {
    Connector_->PutCommand(cmHideCandidates);
    RaiseCommand(cmDialogOpen);
    // Cancelling returns false, and the parts then keep the values they already have.
    if (outside_.Dialogs.ShowSettingsModal(*Settings_)) ApplySettings();
    RaiseCommand(cmDialogClosed);
    Connector_->PutCommand(cmShowCandidates);
}

void TMainObj::EnterSignature() {
    // PadWrites is asked at each attempt because the writing pad may stand in only for a while;
    // when it is not set, WithoutSignature alone decides.
    if (outside_.WithoutSignature || (outside_.PadWrites && outside_.PadWrites())) {
        outside_.ShowError("签名需要手写板：在手写板窗口上不能签名。");
        return;
    }
    Connector_->PutCommand(cmHideCandidates);
    ModeSwitch_->SetMode(TMainReceiver::kSignature);
    // Also when signature mode was on already: the screen is captured afresh.
    sign_->ShowSurface();
}

// Only a file that cannot be opened is handled here, and writing goes on without the printed keys;
// other exceptions pass to the caller.
void TMainObj::SetLayout(std::uint8_t Letter) {
    if (!ModeSwitch_) return;
    ModeSwitch_->LayoutLetter = Letter;
    try {
        ModeSwitch_->LoadKeys("Setting.dat");
        // A successful load forgets the last problem. The same file missing at two attaches in a
        // row is reported once, but missing, loaded and missing again is reported twice.
        keysProblem_.clear();
    } catch (const EFileOpenError& error) {
        ReportMissingKeys(error.what());
    }
}

void TMainObj::ReportMissingKeys(const std::string& problem) {
    // The layout is set again at every attach; a file that was missing a minute ago is not news.
    if (problem == keysProblem_) return;
    keysProblem_ = problem;
    const std::string message = "手写输入照常可用，但有文件无法读取：\n虚拟键已停用：" + problem;
    platform::LogWarning("core", message);
    if (outside_.ShowError) outside_.ShowError(message);
}

// Any mode other than handwriting leads back to handwriting, so toggling in signature mode does
// not go to the mouse.
void TMainObj::ToggleMode() {
    ModeSwitch_->SetMode(ModeSwitch_->Mode() == TMainReceiver::kHandwriting ? TMainReceiver::kMouse
                                                                            : TMainReceiver::kHandwriting);
}

// Keys and texts are finished in the first switch; only special actions go on to the second. A
// code without an entry is ignored, not raised to the main form.
void TMainObj::ExecuteFunctionKey(int Code) {
    const FunctionKeyAction* action = FindFunctionKeyAction(Code);
    if (!action) return;
    switch (action->Kind) {
    case FunctionKeyKind::Key: Sender_->SendKey(action->VirtualKey, action->Modifiers); return;
    case FunctionKeyKind::Send: Sender_->SendText(action->Text); return;
    case FunctionKeyKind::Special: break;
    }
    switch (action->Special) {
    case FunctionKeySpecial::ToggleMode:
        ToggleMode();
        Connector_->SetPenMode(ModeSwitch_->Mode());
        return;
    case FunctionKeySpecial::Signature: EnterSignature(); return;
    // The browser opens with the start page of the auxiliary keys: the desktop's own opener reads
    // the browser's entry by its rules (wrappers such as env or flatpak included), which starting
    // the first word of its Exec line did not.
    case FunctionKeySpecial::WebBrowser: outside_.Desktop.OpenUrl("http://" + AuxKeys_->WebAddress()); return;
    case FunctionKeySpecial::Mail: outside_.Desktop.OpenUrl("mailto:"); return;
    case FunctionKeySpecial::None: return;
    }
}

} // namespace scribo
