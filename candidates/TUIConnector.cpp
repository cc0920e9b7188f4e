#include "candidates/TUIConnector.h"

#include "core/CommandCodes.h"
#include "platform/Gbk.h"

#include <algorithm>
#include <array>

namespace scribo {
namespace {

// The association window's punctuation buttons, in code order from cmPunctComma: ， 。 ！ ？ (GBK).
constexpr std::array<const char*, 4> kPunctuation = {"\xA3\xAC", "\xA1\xA3", "\xA3\xA1", "\xA3\xBF"};

std::string FirstCharacter(const std::string& candidates) {
    return candidates.substr(0, candidates.empty() ? 0 : platform::CharLength(candidates, 0));
}

bool IsDoubleByte(const std::string& character) { return character.size() == 2 && platform::IsLeadByte(character[0]); }

std::string LastCharacter(const std::string& text) {
    std::size_t last = 0;
    for (std::size_t i = 0; i < text.size(); i += platform::CharLength(text, i)) last = i;
    return text.substr(last);
}

} // namespace

TUIConnector::TUIConnector(platform::EventLoop& loop, CandidateWindowFactory& windows, const std::string& folder)
    : cizuSearch_(folder), phraseSearch_(folder), mainForm_(windows.CreateMainResultForm()),
      wordForm_(windows.CreateLXResultForm()), retypeTimer_(loop.CreateTimer()), autoHideTimer_(loop.CreateTimer()) {
    mainForm_->OnCommand = [this](int code) { PutCommand(code); };
    wordForm_->OnCommand = [this](int code) { PutCommand(code); };
    retypeTimer_->SetHandler([this] {
        retypeTimer_->Stop();
        RetypeResult();
    });
    autoHideTimer_->SetHandler([this] {
        PutCommand(cmHideCandidates);
        // Hidden, the windows have nothing left to count down to: the next point or command
        // starts it again, and until then nothing wakes us.
        autoHideTimer_->Stop();
    });
}

std::vector<std::string> TUIConnector::AssociationProblems() const {
    std::vector<std::string> problems;
    for (const std::string* problem : {&cizuSearch_.Problem(), &phraseSearch_.Problem()})
        if (!problem->empty()) problems.push_back(*problem);
    return problems;
}

TUIConnector::~TUIConnector() {
    // The windows outlive nothing that calls back into us, but a click queued during teardown
    // must not reach a half-destroyed coordinator.
    mainForm_->OnCommand = nullptr;
    wordForm_->OnCommand = nullptr;
}

void TUIConnector::Reset() {
    results_.clear();
    typed_.clear();
    typedAfter_.clear();
    currentChar_ = -1;
    retypeTimer_->Stop();
    pageText_.clear();
    wordKey_.clear();
}

void TUIConnector::PutPoint(int, int, int) { RestartAutoHide(); }

void TUIConnector::PutCommand(int Code) {
    RestartAutoHide();
    if (Code == cmHideCandidates || Code == cmHideButton || Code == cmHideMenu) {
        HideWindows();
    } else if (Code == cmShowCandidates) {
        ShowWindows();
    } else if (IsPickAssociation(Code)) {
        ChooseWord(Code - cmPickAssociation);
    } else if (Code >= cmPunctComma && Code <= cmPunctQuestion) {
        TypeAfterResult(kPunctuation[static_cast<std::size_t>(Code - cmPunctComma)]);
    } else if (IsPickCandidate(Code)) {
        ChooseCandidate(Code - cmPick1 + 1);
    } else if (Code == cmNextPage) {
        TogglePage();
    } else if (IsPickPhrase(Code)) {
        ChoosePhrase(Code - cmPickPhrase);
    } else {
        RaiseCommand(Code);
    }
}

void TUIConnector::SetPenMode(int Mode) { mainForm_->SetPenMode(Mode); }

void TUIConnector::SetAutoHide(bool On) {
    autoHide_ = On;
    if (On) {
        autoHideTimer_->Start(kAutoHideMs);
    } else {
        autoHideTimer_->Stop();
    }
}

void TUIConnector::RestartAutoHide() {
    if (autoHide_) autoHideTimer_->Start(kAutoHideMs);
}

void TUIConnector::ShowWindows() {
    if (windowsShown_) return;
    windowsShown_ = true;
    mainForm_->ShowWindow(true);
    if (Association) wordForm_->ShowWindow(true);
}

void TUIConnector::HideWindows() {
    if (!windowsShown_) return;
    windowsShown_ = false;
    mainForm_->ShowWindow(false);
    wordForm_->ShowWindow(false);
}

std::string TUIConnector::TypedText() const {
    std::string text;
    for (const std::string& character : typed_) text += character;
    return text;
}

void TUIConnector::ShowPage() { mainForm_->ShowCandidates(pageText_); }

void TUIConnector::ShowWords() { wordForm_->ShowWords(wordKey_); }

void TUIConnector::ClearMain() {
    pageText_.clear();
    if (mainCandidates_.Count() > 0) {
        mainForm_->ClearCandidates();
        mainCandidates_.SetText({});
    }
}

void TUIConnector::ClearWords() {
    wordKey_.clear();
    if (wordCandidates_.Count() > 0) {
        wordForm_->ClearWords();
        wordCandidates_.SetText({});
        phrases_.clear();
    }
}

void TUIConnector::LookUp(const std::string& key) {
    wordKey_ = key;
    phrases_ = phraseSearch_.Search(wordKey_);
    wordForm_->SetPhrases(phrases_);
    cizuSearch_.Search(wordKey_);
    wordCandidates_.SetText(wordKey_);
    // Without following characters the window clears itself on ShowWords, its phrase list too;
    // a phrase code arriving afterwards must not pick what the user no longer sees.
    if (wordCandidates_.Count() <= 1) phrases_.clear();
}

void TUIConnector::ShowCharacter(int index) {
    currentChar_ = index;
    pageText_ = results_[static_cast<std::size_t>(index)];
    mainCandidates_.SetText(pageText_);
    ShowPage();
    firstPageShown_ = true;
}

void TUIConnector::ShowLastCharacter() { ShowCharacter(static_cast<int>(results_.size()) - 1); }

void TUIConnector::ShowResults(const std::vector<std::string>& List,
                               const std::vector<std::vector<std::int16_t>>& Inks) {
    if (List.empty()) return;
    retypeTimer_->Stop();
    results_ = List;
    inks_ = Inks;
    inks_.resize(results_.size());
    lessonGiven_ = false;
    typed_.clear();
    for (const std::string& candidates : results_) typed_.push_back(FirstCharacter(candidates));
    typedAfter_.clear();
    pendingText_ = TypedText();

    const std::string lastBest = typed_.back();
    if (IsDoubleByte(lastBest)) {
        LookUp(lastBest);
        ShowWords();
    } else {
        ClearWords();
    }
    ShowLastCharacter();
    RaiseCommand(cmSendText);
}

bool TUIConnector::ShownCharacterAtCursor() const {
    return currentChar_ == static_cast<int>(results_.size()) - 1 && typedAfter_.empty();
}

int TUIConnector::CharactersOnScreen() const {
    int count = static_cast<int>(platform::CharCount(typedAfter_));
    for (int i = 0; i <= currentChar_ && i < static_cast<int>(typed_.size()); ++i) {
        count += static_cast<int>(platform::CharCount(typed_[static_cast<std::size_t>(i)]));
    }
    return count;
}

void TUIConnector::RetypeResult() {
    if (currentChar_ < 0 || results_.empty()) return;
    retypeTimer_->Stop();
    for (int i = CharactersOnScreen(); i > 0; --i) RaiseCommand(cmBackspace);
    pendingText_ = TypedText() + typedAfter_;
    ShowLastCharacter();
    RaiseCommand(cmSendText);
}

void TUIConnector::ChooseCandidate(int N) {
    if (mainCandidates_.Count() == 0) return;
    const std::string chosen = mainCandidates_.Item(firstPageShown_ ? N : N + TResultArray::kPageSize);
    if (chosen.empty() || currentChar_ < 0 || currentChar_ >= static_cast<int>(typed_.size())) return;
    pendingText_ = chosen;
    typed_[static_cast<std::size_t>(currentChar_)] = chosen;
    LearnChoice(chosen);
    if (!ShownCharacterAtCursor()) {
        RetypeResult();
        return;
    }
    LookUp(pendingText_);
    ShowWords();
    RaiseCommand(cmReplaceText);
}

void TUIConnector::TakeBackLesson() {
    if (!lessonGiven_) return;
    lessonGiven_ = false;
    if (OnTakeBack) OnTakeBack();
}

void TUIConnector::LearnChoice(const std::string& chosen) {
    TakeBackLesson();
    // Only a result of one character has an ink that surely is one character as written: in a
    // longer group the cut may have split or merged what the user wrote.
    if (results_.size() != 1 || currentChar_ != 0 || inks_[0].empty()) return;
    const std::string& candidates = results_[0];
    if (platform::CharCount(chosen) != 1 || chosen == FirstCharacter(candidates)) return;
    TResultArray offered;
    offered.SetText(candidates);
    bool found = false;
    for (int i = 1; i <= offered.Count(); ++i) found = found || offered.Item(i) == chosen;
    if (!found || !OnTeach) return;
    lessonGiven_ = true;
    OnTeach(inks_[0], chosen);
}

void TUIConnector::TogglePage() {
    // With five candidates or fewer there is no other page: the window keeps the first one and so
    // must the numbering of the buttons.
    if (mainCandidates_.RestPage().empty()) return;
    const bool wasFirst = firstPageShown_;
    firstPageShown_ = !wasFirst;
    pageText_ = wasFirst ? mainCandidates_.RestPage() : mainCandidates_.FirstPage();
    ShowPage();
}

void TUIConnector::StepBack() {
    RaiseCommand(cmBackspace);
    ClearWords();
    // The corrected character itself is gone: what the user meant by it is no longer sure.
    if (typedAfter_.empty()) TakeBackLesson();
    if (!typedAfter_.empty()) {
        // The backspace took a character typed after the result; once none is left the result's
        // own character is at the cursor again and can be corrected.
        typedAfter_.erase(typedAfter_.size() - LastCharacter(typedAfter_).size());
        if (typedAfter_.empty() && currentChar_ >= 0) ShowCharacter(currentChar_);
        return;
    }
    if (currentChar_ >= 0) --currentChar_;
    if (currentChar_ < 0) {
        ClearMain();
    } else {
        ShowCharacter(currentChar_);
    }
}

void TUIConnector::SwitchCandidate() {
    if (mainCandidates_.Count() == 0) return;
    mainCandidates_.Rotate();
    pageText_ = mainCandidates_.FirstPage();
    ShowPage();
    firstPageShown_ = true;

    pendingText_ = mainCandidates_.Item(1);
    wordKey_ = pendingText_;
    // With text typed after the result the character at the cursor is not this one: the retype
    // puts it right instead.
    if (typedAfter_.empty()) RaiseCommand(cmReplaceText);

    if (currentChar_ < 0 || currentChar_ >= static_cast<int>(typed_.size())) return;
    typed_[static_cast<std::size_t>(currentChar_)] = pendingText_;
    LearnChoice(pendingText_);
    if (ShownCharacterAtCursor()) {
        LookUp(wordKey_);
        ShowWords();
    } else {
        retypeTimer_->Start(kRetypeDelayMs);
    }
}

void TUIConnector::ChooseWord(int I) {
    // Item 1 is the key itself, already typed; the grid's buttons pick items 2 to 9.
    if (I < 1 || wordCandidates_.Count() <= 1 || wordCandidates_.Count() < I + 1) return;
    TypePick(wordCandidates_.Item(I + 1));
}

void TUIConnector::ChoosePhrase(int I) {
    if (I < 0 || I >= static_cast<int>(phrases_.size())) return;
    TypePick(phrases_[static_cast<std::size_t>(I)]);
}

// The phrases of a key begin with the key, and the key is the character just typed: 中 then the
// phrase 中国 must give 中国, not 中中国. Only a pick longer than the key loses it, so that a
// follower equal to its key (谢 after 谢) is still typed; and only while the key is the last
// character on screen, since after a comma the phrase stands on its own.
std::string TUIConnector::WithoutTypedKey(const std::string& pick) const {
    const std::string key = FirstCharacter(wordKey_);
    if (key.empty() || pick.size() <= key.size() || !pick.starts_with(key) || LastCharacterOnScreen() != key)
        return pick;
    return pick.substr(key.size());
}

// What is typed goes after the result, and the words that follow its last character are offered
// next: picks chain, phrases too.
void TUIConnector::TypePick(const std::string& pick) {
    const std::string text = WithoutTypedKey(pick);
    const std::string last = LastCharacter(pick);
    if (IsDoubleByte(last)) {
        LookUp(last);
        ClearMain();
        ShowWords();
    } else {
        ClearWords();
        ClearMain();
    }
    TypeAfterResult(text);
}

std::string TUIConnector::LastCharacterOnScreen() const {
    if (!typedAfter_.empty()) return LastCharacter(typedAfter_);
    for (int i = std::min(currentChar_, static_cast<int>(typed_.size()) - 1); i >= 0; --i)
        if (!typed_[static_cast<std::size_t>(i)].empty()) return typed_[static_cast<std::size_t>(i)];
    return {};
}

void TUIConnector::TypeAfterResult(const std::string& text) {
    pendingText_ = text;
    typedAfter_ += text;
    RaiseCommand(cmSendText);
}

} // namespace scribo
