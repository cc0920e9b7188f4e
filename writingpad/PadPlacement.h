#pragma once

#include "platform/Geometry.h"

#include <optional>
#include <string>

namespace scribo {

// Where the writing pad window stood and how large it was, kept in "writingpad.ini" in the
// user's configuration folder so that the pad comes back where the user put it.
inline constexpr const char* kPadPlacementFile = "writingpad.ini";

// The stored frame (position and size of the window); nothing when there is none or it is
// damaged (a size too small to write in counts as damaged).
std::optional<platform::Rect> LoadPadPlacement();
// Keeps every other line of the file as it was. False with a reason when it cannot be written.
bool SavePadPlacement(const platform::Rect& frame, std::string* error = nullptr);

} // namespace scribo
