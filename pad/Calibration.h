#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace scribo {

// The writing area of the user's tablet in raw tablet units and its virtual-key layout letter,
// as the positioning tool stores it. The initial values stay in force while no record exists.
struct TCalibration {
    std::int32_t Left = 159;
    std::int32_t Top = 383;
    std::int32_t Right = 1356;
    std::int32_t Bottom = 1316;
    std::uint8_t LayoutType = '-'; // matches no layout, so no virtual keys without a record
    bool Missing = true;
};

// The record's file in the user's configuration folder (a copy shipped in the program folder
// serves as the first default): an INI section [Calibration] with the keys Left, Top,
// Right, Bottom (integers) and LayoutType (one letter).
inline constexpr const char* kCalibrationFileName = "Calibration.ini";

// Reads the record from folder (when empty: the configuration folder, else the program folder). A missing, unreadable or
// invalid record (bounds not ordered or beyond the raw range the mapping accepts, a layout
// letter no layout has) gives the initial values with Missing set; when a file was there but could
// not be used, problem (if given) says which and why, for the user.
TCalibration ReadCalibration(const std::string& folder = {}, std::string* problem = nullptr);

// Writes the record into folder (the configuration folder when empty, created on first use) so
// that a failure leaves any earlier record intact. False on failure, with the system's reason in error.
bool WriteCalibration(const TCalibration& record, const std::string& folder = {}, std::string* error = nullptr);

} // namespace scribo
