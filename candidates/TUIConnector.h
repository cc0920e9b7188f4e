#pragma once

#include "candidates/CandidateViews.h"
#include "candidates/TCizuSearch.h"
#include "candidates/TPhraseSearch.h"
#include "core/TBasicReceiver.h"
#include "platform/Timer.h"
#include "recog/TResultArray.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace scribo {

// The candidate coordinator between recognition and text output. A finished recognition is typed
// at once (best candidate of every character); the candidates of the last character and the words
// that follow it are shown, and from then on the user corrects, pages, steps back over the typed
// characters, cycles candidates with the select key, or continues with a word, phrase or
// punctuation mark. Every change to the target application leaves as a code to the parent:
// cmSendText (type PendingText), cmReplaceText (backspace over PendingText's length, then type it)
// or cmBackspace.
class TUIConnector : public TBasicReceiver {
public:
    static constexpr int kRetypeDelayMs = 800;
    static constexpr int kAutoHideMs = 8000;

    // Creates both windows through windows and reads the association files of folder (the program
    // folder when empty). A file that cannot be read only leaves its association empty
    // (AssociationProblems).
    TUIConnector(platform::EventLoop& loop, CandidateWindowFactory& windows, const std::string& folder = {});
    ~TUIConnector() override;

    void Reset() override;
    // Only restarts the auto-hide countdown.
    void PutPoint(int X, int Y, int State) override;
    void PutCommand(int Code) override;

    // A recognition run finished: List holds one candidate string per character, in writing order;
    // Inks, when given, the engine point array of each (empty where there is none).
    void ShowResults(const std::vector<std::string>& List, const std::vector<std::vector<std::int16_t>>& Inks = {});
    void SetPenMode(int Mode);
    // The delete key: one backspace, and the candidates of the character now at the cursor.
    void StepBack();
    // The select key: the next candidate of the character shown replaces it on screen.
    void SwitchCandidate();
    void SetAutoHide(bool On);

    // Show the association window together with the main window.
    bool Association = true;

    // A correction to learn from: the ink of the corrected character and the character (GBK) the
    // user chose for it among the candidates, by click or select key. Raised only where the ink
    // surely is that one character: a result of one character, not joined from pieces.
    std::function<void(const std::vector<std::int16_t>& Ink, const std::string& Character)> OnTeach;
    // Takes the lesson raised last back: the user chose again for the same ink, or stepped back
    // over it.
    std::function<void()> OnTakeBack;

    const std::string& PendingText() const { return pendingText_; }
    std::string TypedText() const;
    int CurrentChar() const { return currentChar_; }
    bool FirstPageShown() const { return firstPageShown_; }
    bool WindowsShown() const { return windowsShown_; }
    bool AutoHide() const { return autoHide_; }
    const std::vector<std::string>& Results() const { return results_; }
    const std::string& PageText() const { return pageText_; }
    const std::string& WordKey() const { return wordKey_; }

    // Why an association file could not be read, one message per file, naming it.
    std::vector<std::string> AssociationProblems() const;

    MainResultView& MainForm() { return *mainForm_; }
    WordResultView& WordForm() { return *wordForm_; }

private:
    void ShowWindows();
    void HideWindows();
    void RestartAutoHide();

    void ShowPage();
    void ShowWords();
    void ClearMain();
    void ClearWords();
    void LookUp(const std::string& key);
    void ShowCharacter(int index);
    void ShowLastCharacter();

    void ChooseCandidate(int N);
    void TogglePage();
    void ChooseWord(int I);
    void ChoosePhrase(int I);
    void TypePick(const std::string& pick);
    std::string WithoutTypedKey(const std::string& pick) const;
    std::string LastCharacterOnScreen() const;
    void TypeAfterResult(const std::string& text);

    // True when the character being shown is the last one on screen, so replacing it is a
    // matter of one backspace.
    bool ShownCharacterAtCursor() const;
    // Backspaces over what is on screen of the current result (and anything typed after it) and
    // types the corrected result again.
    void RetypeResult();
    int CharactersOnScreen() const;
    // The lesson of choosing this candidate for the character shown, replacing an earlier one.
    void LearnChoice(const std::string& chosen);
    void TakeBackLesson();

    std::vector<std::string> results_;
    std::string pageText_;
    std::string wordKey_;
    TCizuSearch cizuSearch_;
    TPhraseSearch phraseSearch_;
    std::unique_ptr<MainResultView> mainForm_;
    std::unique_ptr<WordResultView> wordForm_;
    std::string pendingText_;
    // The character typed for each result, as corrected so far; empty where a character had no
    // candidate. Kept per result so that a correction replaces exactly that character.
    std::vector<std::string> typed_;
    // What the coordinator typed after the result (words, phrases, punctuation). It sits between
    // the result and the cursor, so corrections of the result must go over it.
    std::string typedAfter_;
    TResultArray mainCandidates_;
    TResultArray wordCandidates_;
    // The phrases the association window lists; emptied whenever the window empties its list.
    std::vector<std::string> phrases_;
    // The ink of each result, and whether a lesson from it is out.
    std::vector<std::vector<std::int16_t>> inks_;
    bool lessonGiven_ = false;
    bool firstPageShown_ = true;
    int currentChar_ = -1;
    bool windowsShown_ = false;
    std::unique_ptr<platform::Timer> retypeTimer_;
    // The countdown runs only from a point or a command until it hides the windows.
    bool autoHide_ = false;
    std::unique_ptr<platform::Timer> autoHideTimer_;
};

} // namespace scribo
