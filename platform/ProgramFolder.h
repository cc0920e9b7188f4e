#pragma once

#include <string>

namespace scribo::platform {

// The folder every data file is opened relative to: the running executable's folder, or the
// value of SCRIBO_HOME when set. Always ends with '/'.
std::string ProgramFolder();

} // namespace scribo::platform
