#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace scribo {

// What sets the supported tablets apart, as data: the model classes, the controller and the
// tablet simulator all read it from here.
struct PadModel {
    std::string_view Name; // also the simulator's name for the model
    std::uint16_t VendorId;
    std::uint16_t ProductId;
    std::size_t ReportDataSize; // input report bytes after the report id
    bool Scrambled;             // reports are scrambled with a mask the host seeds
    int AuxKeyCount;
    // The id of the input reports. A device that numbers no reports hands them over with id 0.
    std::uint8_t InputReportId = 1;
};

inline constexpr PadModel kPad_8f2_6370{"8f2_6370", 0x08F2, 0x6370, 7, true, 9};
inline constexpr PadModel kPad_4b4_fef3{"4b4_fef3", 0x04B4, 0xFEF3, 5, false, 0};

// In the order the controller tries them.
inline constexpr std::array<PadModel, 2> kPadModels{kPad_8f2_6370, kPad_4b4_fef3};

inline std::optional<PadModel> FindPadModel(std::string_view name) {
    for (const PadModel& m : kPadModels)
        if (m.Name == name) return m;
    return std::nullopt;
}

// The indexed string that reads "LED ON" once a tablet is ready.
inline constexpr int kReadyStringIndex = 31;
inline constexpr std::string_view kReadyText = "LED ON";

// The id of a tablet that maps its own coordinates into the writing area.
inline constexpr std::string_view kSelfMappingId = "1267_0701";

} // namespace scribo
