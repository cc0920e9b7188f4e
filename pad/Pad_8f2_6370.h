#pragma once

#include "pad/Firmware6370.h"
#include "pad/PadDevice.h"

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace scribo {

// The tablet with nine auxiliary keys whose reports are scrambled with a mask the host seeds at
// every opening. Its memory may hold the writing area; then it maps its own coordinates.
class TPad_8f2_6370 : public TPadDevice {
public:
    using Area = firmware6370::Area;

    explicit TPad_8f2_6370(Pacer& pacer);

    Paced<> Open() override;
    void DecodeReport(int& X, int& Y, std::span<std::uint8_t> Data, int& Buttons) override;

    // Sends a fresh random seed; true when the tablet accepted it.
    bool SendSeed();
    // Up to count bytes of tablet memory from address on (count is cut to 7); empty on failure.
    Paced<std::vector<std::uint8_t>> ReadMemory(int address, int count);

    bool SelfMapping = false;
    std::uint8_t Mask = 0;
    std::array<std::uint8_t, firmware6370::kFeatureReportSize> FeatureBuffer{};
    Area StoredArea;

private:
    Paced<bool> Exchange(int address, int count, bool withRetry);
    Paced<bool> Request(int address, int count, bool withRetry);
    Paced<bool> Answer(bool withRetry);
    Paced<> ReadStoredArea();

    std::mt19937 random_;
};

} // namespace scribo
