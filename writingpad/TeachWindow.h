#pragma once

#include "recog/TRecog.h"
#include "recog/TResultArray.h"
#include "recog/TUserStore.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace scribo {

class InkCanvas;

// "教我写字": the user writes one character on the writing pad's canvas and sees what the engine
// reads; a click on the right candidate, or the character typed in, stores the ink in the user
// store as the user's way of writing it. Below, the samples stored of that character are drawn
// small, with a way to delete one of them or all. Not modal: it takes the focus while it is open,
// since the user types in it, and is made and shown only when asked for. It stays on top like the
// writing pad, so that it opens above the pad rather than beneath it.
class TeachWindow : public QDialog {
public:
    static constexpr int kCandidates = 10;

    // recog: the recogniser the program writes with; its user store is the one taught.
    explicit TeachWindow(TRecog& recog, QWidget* parent = nullptr);
    ~TeachWindow() override;

    // Asked before every sample of a character is deleted (the UTF-8 character is passed); a
    // question box when unset.
    std::function<bool(const std::string& character)> ConfirmDeleteAll;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ReadInk();
    void Teach(const std::string& gbkCharacter);
    void TeachTyped();
    void ClearInk();
    // Lists the samples of a character (GBK); none when empty.
    void ShowSamplesOf(const std::string& gbkCharacter);
    void DeleteSelected();
    void DeleteAll();
    void Say(const QString& text);

    TRecog& recog_;
    InkCanvas* canvas_ = nullptr;
    std::array<QPushButton*, kCandidates> candidateButtons_{};
    TResultArray candidates_;
    QLineEdit* typed_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* samplesTitle_ = nullptr;
    QListWidget* samplesList_ = nullptr;
    QPushButton* deleteOne_ = nullptr;
    QPushButton* deleteAll_ = nullptr;
    // The character whose samples are listed (GBK), and those samples in the list's order.
    std::string shownCharacter_;
    std::vector<TUserStore::Sample> shownSamples_;
};

} // namespace scribo
