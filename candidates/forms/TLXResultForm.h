#pragma once

#include "candidates/CandidateViews.h"
#include "candidates/forms/CandidateForm.h"
#include "candidates/forms/TArrayButton.h"
#include "candidates/forms/TMyListBox.h"

#include <QLabel>
#include <QToolButton>

namespace scribo::forms {

// The association window, directly left of the main window: the phrases of the key character in
// a list with two scroll buttons, up to eight following characters in a 2 x 4 grid, and four
// punctuation buttons.
class TLXResultForm : public CandidateForm, public WordResultView {
public:
    static constexpr QSize kSize{106, 185};
    static constexpr int kRightInset = 156;
    // Phrase clicks raise a code only for the first 50 items.
    static constexpr int kPickablePhrases = 50;

    TLXResultForm();

    void ShowWords(std::string_view S) override;
    void ClearWords() override;
    void SetPhrases(const std::vector<std::string>& List) override;
    void ShowWindow(bool On) override { setVisible(On); }

    TArrayButton* ArrayBtn;
    TArrayButton* ExtraButton;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QLabel* Label1;
    TMyListBox* MultiWordsList;

protected:
    void RaiseCode(int code) override;

private:
    void MultiWordsListClick(int index);
};

} // namespace scribo::forms
