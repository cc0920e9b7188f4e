#include "writingpad/WritingPadTablet.h"

#include "pad/PadModels.h"
#include "pad/PadScrambling.h"

#include <algorithm>
#include <vector>

namespace scribo {

namespace {
constexpr std::uint8_t kInputReportId = 1;
constexpr std::uint8_t kFeatureReportId = 2;
constexpr std::uint8_t kSeedRequest = 0x19;
constexpr std::uint8_t kMemoryReadRequest = 0x20;
constexpr int kMemorySize = 8;

std::array<std::uint8_t, kMemorySize> StoredArea() {
    std::array<std::uint8_t, kMemorySize> memory{};
    const int values[] = {WritingPadTablet::kAreaLeft, WritingPadTablet::kAreaTop, WritingPadTablet::kAreaRight,
                          WritingPadTablet::kAreaBottom};
    for (int i = 0; i < 4; ++i) {
        memory[2 * i] = static_cast<std::uint8_t>(values[i]);
        memory[2 * i + 1] = static_cast<std::uint8_t>(values[i] >> 8);
    }
    return memory;
}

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
    if (buffer.size() < 3 || buffer[0] != kFeatureReportId) return false;
    if (buffer[1] == kSeedRequest) {
        mask_ = padscrambling::MaskFromSeed(buffer[2]);
        return true;
    }
    if ((buffer[1] & 0xF0) == kMemoryReadRequest) {
        readCount_ = std::min(buffer[1] & 0x0F, 7);
        readAddress_ = buffer[2];
        return true;
    }
    return false;
}

bool WritingPadTablet::GetFeature(std::span<std::uint8_t> buffer) {
    if (buffer.empty() || buffer[0] != kFeatureReportId) return false;
    static const auto memory = StoredArea();
    for (int i = 0; i < readCount_ && 1 + i < static_cast<int>(buffer.size()); ++i) {
        const int address = readAddress_ + i;
        buffer[1 + i] = address < kMemorySize ? memory[address] : 0;
    }
    return true;
}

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
    // The pad has no keys of its own: bytes 4 and 5 stay clear.
    std::vector<std::uint8_t> data(kPad_8f2_6370.ReportDataSize, 0);
    data[0] = static_cast<std::uint8_t>(rawX);
    data[1] = static_cast<std::uint8_t>(rawX >> 8);
    data[2] = static_cast<std::uint8_t>(rawY);
    data[3] = static_cast<std::uint8_t>(rawY >> 8);
    padscrambling::Scramble(data, mask_);
    SendInput(kInputReportId, data);
}

} // namespace scribo
