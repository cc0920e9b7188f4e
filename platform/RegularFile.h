#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace scribo::platform {

// What came of reading a file that someone else may have put in our way: the user, another
// program, a dotfile manager. Only a regular file is read: a FIFO would block the reader for ever,
// a device such as /dev/zero would grow the buffer without end, and a folder cannot be read at all.
struct FileRead {
    std::optional<std::string> contents; // the whole file, when it could be read
    bool missing = false;                // no file at all (often just "not written yet")
    std::string problem;                 // why it could not be read, in words for the user (Chinese)

    explicit operator bool() const { return contents.has_value(); }
};

// Sizes that fit the formats we read: a hand-written settings file is a few hundred bytes.
inline constexpr std::size_t kMaxIniBytes = 1 << 20;

// Reads path whole when it is a regular file of at most maxBytes. The file is opened without
// blocking and checked with fstat on the open descriptor, so a name swapped between the check and
// the read cannot slip a FIFO or a device past it.
FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes);

// The reason why path cannot be opened as a regular file of at most maxBytes, or nullopt when it
// can. For readers that hand the path on (the engine reads its dictionary itself).
std::optional<std::string> RegularFileProblem(const std::string& path, std::size_t maxBytes, bool* missing = nullptr);

} // namespace scribo::platform
