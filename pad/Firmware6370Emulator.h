#pragma once

#include "pad/Firmware6370.h"

#include <cstdint>
#include <optional>
#include <span>

namespace scribo {

// The 08F2:6370 tablet's side of the conversation, for the tablets Scribo plays itself (the
// on-screen writing pad and the tablet simulator): it takes the seed and memory read requests,
// answers the memory reads and makes the scrambled input reports. The hosts carry the bytes
// (in-process or over the simulator's socket) and answer the strings.
class Firmware6370Emulator {
public:
    enum class Request { Refused, Seed, MemoryRead };

    // A tablet just plugged in: unseeded, its memory holding the area, or never set.
    explicit Firmware6370Emulator(std::optional<firmware6370::Area> storedArea = std::nullopt);

    // A feature report sent to the tablet, its id first: the request it made, or Refused for
    // one the firmware does not take.
    Request SetFeature(std::span<const std::uint8_t> report);
    // A feature report read from the tablet, its id first: fills bytes 1 to the count of the last
    // memory read; false for one the firmware does not take.
    bool GetFeature(std::span<std::uint8_t> report) const;

    // The input report's bytes after the report id, scrambled with the mask of the last seed.
    firmware6370::Report InputReport(const firmware6370::Pen& pen) const;

    std::uint8_t Mask() const { return mask_; }

private:
    firmware6370::Memory memory_;
    std::uint8_t mask_ = 0;
    int readAddress_ = 0;
    int readCount_ = 0;
};

} // namespace scribo
