/*
 * Keeps the state between requests: a seed request replaces the mask that later input reports are
 * scrambled with, while a memory read request only notes address and count, for GetFeature to
 * fetch the bytes afterwards.
 */
#include "pad/Firmware6370Emulator.h"

namespace scribo {

using namespace firmware6370;

namespace {
// The report id, the request and its argument: anything shorter is no request the firmware
// knows, whichever way it goes.
constexpr std::size_t kShortestFeatureReport = 3;

bool Taken(std::span<const std::uint8_t> report) {
    return report.size() >= kShortestFeatureReport && report[0] == kFeatureReportId;
}
} // namespace

Firmware6370Emulator::Firmware6370Emulator(std::optional<Area> storedArea)
    : memory_(MemoryHolding(storedArea.value_or(kUnsetArea))) {}

Firmware6370Emulator::Request Firmware6370Emulator::SetFeature(std::span<const std::uint8_t> report) {
    if (!Taken(report)) return Request::Refused;
    if (report[1] == kSeedRequest) {
        mask_ = MaskFromSeed(report[2]);
        return Request::Seed;
    }
    if (IsMemoryReadRequest(report[1])) {
        readCount_ = MemoryReadCount(report[1]);
        readAddress_ = report[2];
        return Request::MemoryRead;
    }
    return Request::Refused;
}

bool Firmware6370Emulator::GetFeature(std::span<std::uint8_t> report) const {
    if (!Taken(report)) return false;
    // Ends at the shorter of count and buffer: a count of 8 with a 5-byte report fills bytes 1 to
    // 4. Before the first memory read the count is 0, so nothing is written.
    for (int i = 0; i < readCount_ && 1 + i < static_cast<int>(report.size()); ++i) {
        const int address = readAddress_ + i;
        // Addresses past the end of the memory read as 0.
        report[1 + i] = address < kMemorySize ? memory_[address] : 0;
    }
    return true;
}

Report Firmware6370Emulator::InputReport(const Pen& pen) const { return EncodeReport(pen, mask_); }

} // namespace scribo
