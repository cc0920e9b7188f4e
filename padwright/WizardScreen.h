#pragma once

#include "padwright/TShowButtons.h"

#include <array>
#include <string>

namespace scribo {

// Everything the wizard's window shows, as the wizard's logic decides it; the window draws it
// after every change. Texts are UTF-8.
struct WizardScreen {
    enum class Page { Type = 0, Locating = 1, Test = 2 };
    enum class Colour { Default, Red, Blue };

    struct KeyPanel {
        std::string Caption;
        bool Visible = false;
        bool Lit = false; // red; otherwise the button face
    };

    Page Step = Page::Type;
    int RadioTypeIndex = 0; // 0 standard, 1 network

    std::string SerPanel = "请插入手写板";
    Colour SerPanelColour = Colour::Default;
    std::string TotalProgressLabel = "总体进度 0%";
    int TotalProgress = 0;

    std::array<KeyPanel, TShowButtons::kPanelCount> Panels{};

    bool TypeSelectEnabled = true;
    bool BackTypeSelectEnabled = false;
    bool ConfirmEnabled = false;
    bool ConfirmFocused = false;
};

} // namespace scribo
