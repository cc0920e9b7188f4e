#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scribo::platform {

// Replaces path with contents so that a reader sees either the old file or the whole new one,
// never a part: written to a temporary file beside it, flushed to disk, then renamed over it.
// Every write is checked; on any failure the temporary file is removed, the old file is left as
// it was, and false comes back with a reason in error. When path is a symbolic link to a regular
// file, the file it points to is replaced and the link stays; a replaced file keeps its mode.
bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* error = nullptr);

// The temporary files are named after the file with six letters or digits added.
inline constexpr std::size_t kTemporarySuffixLength = 6;

// Removes what interrupted saves left in folder: our own temporary files of the given file names
// ("penova.ini.Ab12Cd" for "penova.ini"), older than a minute so that a save under way is spared.
void RemoveStaleTemporaryFiles(const std::string& folder, const std::vector<std::string>& names);

} // namespace scribo::platform
