/*
 * Turns each call on the candidate windows into one line of text in a shared journal, so that a
 * test can compare the whole sequence across both windows. The factory passes its journal
 * reference on to each view it creates, and the views append as they are called, so the order of
 * lines is the order of calls. Nothing here owns the journal: it must outlive the factory and the
 * views.
 */
#pragma once

#include "candidates/CandidateViews.h"
#include "platform/Gbk.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace scribo::testing {

// The candidate windows as the user would see them change, written to one journal in UTF-8.
class RecordingMainView : public MainResultView {
public:
    explicit RecordingMainView(std::vector<std::string>& journal) : journal_(journal) {}
    void ShowCandidates(std::string_view S) override { journal_.push_back("main " + platform::GbkToUtf8(S)); }
    void ClearCandidates() override { journal_.push_back("main cleared"); }
    void SetPenMode(int Mode) override { journal_.push_back("pen mode " + std::to_string(Mode)); }
    void ShowWindow(bool On) override { journal_.push_back(On ? "main shown" : "main hidden"); }

private:
    std::vector<std::string>& journal_;
};

class RecordingWordView : public WordResultView {
public:
    explicit RecordingWordView(std::vector<std::string>& journal) : journal_(journal) {}
    void ShowWords(std::string_view S) override { journal_.push_back("words " + platform::GbkToUtf8(S)); }
    void ClearWords() override { journal_.push_back("words cleared"); }
    // The whole list goes into one line, each phrase after a space: phrases A and B give "phrases
    // A B", an empty list just "phrases".
    void SetPhrases(const std::vector<std::string>& List) override {
        std::string line = "phrases";
        for (const auto& p : List) line += " " + platform::GbkToUtf8(p);
        journal_.push_back(line);
    }
    void ShowWindow(bool On) override { journal_.push_back(On ? "words shown" : "words hidden"); }

private:
    std::vector<std::string>& journal_;
};

class RecordingWindows : public CandidateWindowFactory {
public:
    explicit RecordingWindows(std::vector<std::string>& journal) : journal_(journal) {}
    std::unique_ptr<MainResultView> CreateMainResultForm() override {
        return std::make_unique<RecordingMainView>(journal_);
    }
    std::unique_ptr<WordResultView> CreateLXResultForm() override {
        return std::make_unique<RecordingWordView>(journal_);
    }

private:
    std::vector<std::string>& journal_;
};

} // namespace scribo::testing
