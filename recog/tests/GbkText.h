#pragma once

#include "platform/Gbk.h"

#include <string>

namespace scribo::testing {

// Test texts are written in UTF-8; the logic sees GBK.
inline std::string G(const std::string& utf8) { return platform::Utf8ToGbk(utf8); }

} // namespace scribo::testing
