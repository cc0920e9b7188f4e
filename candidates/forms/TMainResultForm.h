#pragma once

#include "candidates/CandidateViews.h"
#include "candidates/forms/CandidateForm.h"

#include <QMenu>
#include <QToolButton>

#include <array>

namespace scribo::forms {

// The main candidate window: five candidate buttons, the page, settings, signature, hide and
// pen/mouse buttons, four small edit keys, and a menu behind the badge at the top.
class TMainResultForm : public CandidateForm, public MainResultView {
public:
    static constexpr QSize kSize{42, 318};
    static constexpr int kRightInset = 50;

    TMainResultForm();

    void ShowCandidates(std::string_view S) override;
    void ClearCandidates() override;
    void SetPenMode(int Mode) override;
    // Without a tablet there is no signature mode: its button and menu item go.
    void LeaveOutSignature();
    void ShowWindow(bool On) override { setVisible(On); }

    QToolButton* Image1;
    QMenu* PopupMenuMain;

protected:
    void RaiseCode(int code) override;

private:
    void ResultBtn1Click(QToolButton* button);
    void NX_Click(QAction* item);
    void OpenMenu();

    std::array<QToolButton*, 5> resultButtons_{};
    QToolButton* penMouseButton_ = nullptr;
};

} // namespace scribo::forms
