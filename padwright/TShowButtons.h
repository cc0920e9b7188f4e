#pragma once

#include <array>
#include <string>

namespace scribo {

// The sixteen key panels of the wizard's test page: what each one is captioned and which command
// code it stands for, per layout type, and which of them the loaded layout actually has.
class TShowButtons {
public:
    static constexpr int kPanelCount = 16;
    static constexpr int kNetworkType = 2;

    TShowButtons();

    // Clears the marks and takes the table of layout type T: the network table for 2, the
    // standard one otherwise.
    void SetType(int T);
    // Marks the first panel that stands for Code; its index, or -1 when no panel does.
    int MarkCode(int Code);
    bool IsMarked(int N) const;
    // UTF-8; empty beyond the list.
    std::string PanelCaption(int N) const;
    int PanelCode(int N) const;

private:
    struct Panel {
        const char* Caption;
        int Code;
    };
    using Table = std::array<Panel, kPanelCount>;
    static const Table kStandard;
    static const Table kNetwork;

    const Table* table_ = &kStandard;
    std::array<bool, kPanelCount> marked_{};
};

} // namespace scribo
