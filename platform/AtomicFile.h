#pragma once

#include <string>
#include <string_view>

namespace scribo::platform {

// Replaces path with contents so that a reader sees either the old file or the whole new one,
// never a part: written to a temporary file beside it, flushed to disk, then renamed over it.
// Every write is checked; on any failure the temporary file is removed, the old file is left as
// it was, and false comes back with a reason in error.
bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* error = nullptr);

} // namespace scribo::platform
