#include "writingpad/WritingPadTablet.h"

#include "pad/PadModels.h"

#include <algorithm>

namespace scribo {

namespace {
// Both coordinates at least 1: a touch in the very corner must not read as the pen-away (0, 0).
int Units(int v) { return std::clamp(v, 1, 1024); }
} // namespace

std::uint16_t WritingPadTablet::VendorId() const { return kPad_8f2_6370.VendorId; }
std::uint16_t WritingPadTablet::ProductId() const { return kPad_8f2_6370.ProductId; }

std::optional<std::string> WritingPadTablet::ReadIndexedString(int index) {
    switch (index) {
    case 1: return "Scribo";
    case 2: return "Writing Pad";
    case kReadyStringIndex: return std::string(kReadyText);
    default: return std::nullopt;
    }
}

bool WritingPadTablet::SetFeature(std::span<const std::uint8_t> buffer) {
    return firmware_.SetFeature(buffer) != Firmware6370Emulator::Request::Refused;
}

bool WritingPadTablet::GetFeature(std::span<std::uint8_t> buffer) { return firmware_.GetFeature(buffer); }

void WritingPadTablet::PenDown(int x, int y) {
    if (down_) PenUp();
    down_ = true;
    reportsInStroke_ = 0;
    SendPosition(x, y);
}

void WritingPadTablet::PenMove(int x, int y) {
    if (!down_) return;
    // Sub-unit jitter of the pointer would only repeat the same point.
    if (Units(x) == lastX_ && Units(y) == lastY_) return;
    SendPosition(x, y);
}

void WritingPadTablet::PenUp() {
    if (!down_) return;
    down_ = false;
    // A single touching report is taken for noise by the pad controller; a click is a tap.
    if (reportsInStroke_ == 1) SendReport(kAreaLeft + lastX_, kAreaTop + lastY_);
    SendReport(0, 0);
}

void WritingPadTablet::SendPosition(int x, int y) {
    lastX_ = Units(x);
    lastY_ = Units(y);
    ++reportsInStroke_;
    SendReport(kAreaLeft + lastX_, kAreaTop + lastY_);
}

void WritingPadTablet::SendReport(int rawX, int rawY) {
    // The pad has no keys of its own.
    SendInput(kPad_8f2_6370.InputReportId, firmware_.InputReport({rawX, rawY}));
}

} // namespace scribo
