#pragma once

#include "core/TBasicReceiver.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace scribo {

// The two candidate windows as the coordinator sees them. Text is GBK. Every click in a window
// becomes a code on its OnCommand, which the coordinator binds to its own PutCommand.

// The main candidate window: five candidate buttons, page and function buttons, a menu.
class MainResultView {
public:
    virtual ~MainResultView() = default;
    // One candidate per button, the first five characters of S; buttons past them go blank.
    virtual void ShowCandidates(std::string_view S) = 0;
    virtual void ClearCandidates() = 0;
    // Mode 0 is mouse mode; any other is a pen mode.
    virtual void SetPenMode(int Mode) = 0;
    virtual void ShowWindow(bool On) = 0;

    TCommandEvent OnCommand;
};

// The association window: a grid of eight following characters, a phrase list, punctuation.
class WordResultView {
public:
    virtual ~WordResultView() = default;
    // S is an association string: the key, then the characters that follow it. With nothing
    // after the key the window clears itself, phrase list included.
    virtual void ShowWords(std::string_view S) = 0;
    virtual void ClearWords() = 0;
    virtual void SetPhrases(const std::vector<std::string>& List) = 0;
    virtual void ShowWindow(bool On) = 0;

    TCommandEvent OnCommand;
};

// Makes the windows; the real one builds Qt widgets, tests hand in recording doubles.
class CandidateWindowFactory {
public:
    virtual ~CandidateWindowFactory() = default;
    virtual std::unique_ptr<MainResultView> CreateMainResultForm() = 0;
    virtual std::unique_ptr<WordResultView> CreateLXResultForm() = 0;
};

} // namespace scribo
