/*
 * Turns command codes into key panels by looking them up in one of two fixed tables. SetType
 * chooses the table, MarkCode scans it and marks the panel it finds, and IsMarked reports the
 * marks by the same index that PanelCaption and PanelCode take. Choose the type before marking,
 * since every SetType drops the marks.
 */
#include "padwright/TShowButtons.h"

namespace scribo {

namespace {
constexpr int kNoCode = -1;
}

const TShowButtons::Table TShowButtons::kStandard{{
    {"，", 455},
    {"、", 456},
    {"。", 457},
    {"：", 458},
    {"；", 459},
    {"？", 460},
    {"！", 461},
    {"发送", 475},
    {"回车", 453},
    {"退格", 452},
    {"空格", 451},
    {"签名", 474},
    {"→", 471},
    {"←", 470},
    {"↓", 473},
    {"↑", 472},
}};

// The network layout trades the cursor keys for the browser and mail keys.
const TShowButtons::Table TShowButtons::kNetwork{{
    {"，", 455},
    {"、", 456},
    {"。", 457},
    {"：", 458},
    {"；", 459},
    {"？", 460},
    {"！", 461},
    {"发送", 475},
    {"回车", 453},
    {"退格", 452},
    {"空格", 451},
    {"签名", 474},
    {"互联网", 476},
    {"邮件", 477},
    {"", kNoCode},
    {"", kNoCode},
}};

TShowButtons::TShowButtons() = default;

void TShowButtons::SetType(int T) {
    table_ = T == kNetworkType ? &kNetwork : &kStandard;
    marked_.fill(false);
}

int TShowButtons::MarkCode(int Code) {
    // The two empty network panels carry kNoCode, so without this test a search for -1 would mark
    // panel 14.
    if (Code == kNoCode) return -1;
    for (int n = 0; n < kPanelCount; ++n) {
        if ((*table_)[static_cast<std::size_t>(n)].Code != Code) continue;
        marked_[static_cast<std::size_t>(n)] = true;
        return n;
    }
    return -1;
}

bool TShowButtons::IsMarked(int N) const { return N >= 0 && N < kPanelCount && marked_[static_cast<std::size_t>(N)]; }

std::string TShowButtons::PanelCaption(int N) const {
    if (N < 0 || N >= kPanelCount) return {};
    return (*table_)[static_cast<std::size_t>(N)].Caption;
}

int TShowButtons::PanelCode(int N) const {
    if (N < 0 || N >= kPanelCount) return kNoCode;
    return (*table_)[static_cast<std::size_t>(N)].Code;
}

} // namespace scribo
