#pragma once

#include "pad/PadModels.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The firmware of the 08F2:6370 tablet as the host sees it: its feature reports (the seed and
// the memory reads), its memory map, and its input reports with their scrambling. The driver
// (TPad_8f2_6370), the positioning wizard, the virtual keys and the emulator of the writing pad
// and the tablet simulator (Firmware6370Emulator) all read it from here, so a change here changes
// every end. What the two supported models share (the ready string, the input report's id and
// size) is in PadModels.h.
namespace scribo::firmware6370 {

// --- Feature reports ---------------------------------------------------------------------------
// The report id and seven bytes. Byte 1 of a report sent to the tablet names the request, byte 2
// is its argument; the other bytes are not looked at.
inline constexpr std::uint8_t kFeatureReportId = 2;
inline constexpr std::size_t kFeatureReportSize = 8;

// Byte 2 is the seed. The tablet scrambles the reports that follow with the mask it gives
// (MaskFromSeed below).
inline constexpr std::uint8_t kSeedRequest = 0x19;

// The count in the low four bits, the address in byte 2. The next feature report read from the
// tablet answers with the memory bytes from that address on in its bytes 1 to count.
inline constexpr std::uint8_t kMemoryReadRequest = 0x20;
inline constexpr int kMaxMemoryRead = static_cast<int>(kFeatureReportSize) - 1;

constexpr std::uint8_t MemoryReadRequest(int count) {
    return static_cast<std::uint8_t>(kMemoryReadRequest | (count & 0x0F));
}
constexpr bool IsMemoryReadRequest(std::uint8_t request) { return (request & 0xF0) == kMemoryReadRequest; }
// A count above seven is answered as seven: no more fit into the answer.
constexpr int MemoryReadCount(std::uint8_t request) { return std::min(request & 0x0F, kMaxMemoryRead); }

// --- Memory --------------------------------------------------------------------------------------
// Addresses 0 to 7 hold the writing area, Left, Top, Right, Bottom, each a signed 16-bit value in
// raw units, low byte first. Memory that has never been set reads 0xFF everywhere, so each value
// reads -1. Addresses beyond read 0.
inline constexpr int kMemorySize = 8;
inline constexpr std::int16_t kUnset = -1;
using Memory = std::array<std::uint8_t, kMemorySize>;

struct Area {
    std::int16_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    friend bool operator==(const Area&, const Area&) = default;
};

inline constexpr Area kUnsetArea{kUnset, kUnset, kUnset, kUnset};

constexpr Memory MemoryHolding(const Area& area) {
    Memory memory{};
    const std::int16_t values[] = {area.Left, area.Top, area.Right, area.Bottom};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto v = static_cast<std::uint16_t>(values[i]);
        memory[2 * i] = static_cast<std::uint8_t>(v);
        memory[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    return memory;
}

constexpr Area AreaIn(const Memory& memory) {
    auto at = [&](std::size_t i) { return static_cast<std::int16_t>(memory[i] | (memory[i + 1] << 8)); };
    return {at(0), at(2), at(4), at(6)};
}

// --- Scrambling ----------------------------------------------------------------------------------
// Bytes 0 to 5 of every input report are scrambled with a mask derived from the last seed: each
// byte flips the bits of the mask that its position constant keeps.
inline constexpr std::uint8_t kMaskRuleByte = 0x5A;
inline constexpr std::array<std::uint8_t, 6> kPositionMasks{0xA5, 0x3C, 0x96, 0x69, 0x17, 0xC3};
inline constexpr std::size_t kScrambledBytes = kPositionMasks.size();

// The seed's two four-bit halves exchanged, then combined with the rule byte.
constexpr std::uint8_t MaskFromSeed(std::uint8_t seed) {
    const auto swapped = static_cast<std::uint8_t>((seed << 4) | (seed >> 4));
    return static_cast<std::uint8_t>(swapped ^ kMaskRuleByte);
}

// Exclusive-or is its own inverse: the same call scrambles and unscrambles in place.
constexpr void Scramble(std::span<std::uint8_t> bytes, std::uint8_t mask) {
    for (std::size_t i = 0; i < kScrambledBytes && i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(bytes[i] ^ (mask & kPositionMasks[i]));
}

// --- Input reports -------------------------------------------------------------------------------
// The bytes after the report id, before scrambling:
//   0, 1  X, unsigned, low byte first      2, 3  Y, the same; X = Y = 0: the pen is away
//   4     bits 0 to 2 the tablet keys (delete, select, switch), bit 4 auxiliary key 0
//   5     auxiliary keys 1 to 8
//   6     not used
inline constexpr std::size_t kReportSize = kPad_8f2_6370.ReportDataSize;
using Report = std::array<std::uint8_t, kReportSize>;

inline constexpr std::uint8_t kTabletKeyBits = 0x07; // in byte 4 and in the button word
inline constexpr std::uint8_t kAuxKey0Bit = 0x10;    // in byte 4; bit 3 of the button word

// Buttons is the button word: bits 0 to 2 the tablet keys, bits 3 to 11 auxiliary keys 0 to 8.
struct Pen {
    int X = 0, Y = 0;
    int Buttons = 0;
    friend bool operator==(const Pen&, const Pen&) = default;
};

// Reads unscrambled bytes; at least kScrambledBytes of them, other bits are ignored.
constexpr Pen ReadReport(std::span<const std::uint8_t> bytes) {
    return {bytes[0] | (bytes[1] << 8), bytes[2] | (bytes[3] << 8),
            (bytes[4] & kTabletKeyBits) | ((bytes[4] & kAuxKey0Bit) >> 1) | (bytes[5] << 4)};
}

constexpr Report WriteReport(const Pen& pen) {
    Report r{};
    r[0] = static_cast<std::uint8_t>(pen.X);
    r[1] = static_cast<std::uint8_t>(pen.X >> 8);
    r[2] = static_cast<std::uint8_t>(pen.Y);
    r[3] = static_cast<std::uint8_t>(pen.Y >> 8);
    r[4] = static_cast<std::uint8_t>((pen.Buttons & kTabletKeyBits) | ((pen.Buttons << 1) & kAuxKey0Bit));
    r[5] = static_cast<std::uint8_t>(pen.Buttons >> 4);
    return r;
}

// What the tablet sends for the pen once seeded with the seed of this mask.
constexpr Report EncodeReport(const Pen& pen, std::uint8_t mask) {
    Report r = WriteReport(pen);
    Scramble(r, mask);
    return r;
}

// Unscrambles the received bytes in place (at least kScrambledBytes of them) and reads them.
constexpr Pen DecodeReport(std::span<std::uint8_t> bytes, std::uint8_t mask) {
    Scramble(bytes, mask);
    return ReadReport(bytes);
}

} // namespace scribo::firmware6370
