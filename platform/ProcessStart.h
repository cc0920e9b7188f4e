#pragma once

#include <optional>
#include <string>
#include <vector>

namespace scribo::platform {

// Starting other programs. Always an argument list, never a shell command line, so nothing in an
// argument (a file name, a web address) can change what runs. program is a path, or a bare name
// looked up in PATH. A start fails when the program cannot be executed; the reason comes back in
// error.

// Starts program and forgets it: it is not our child, so it never becomes a zombie of ours and
// outlives us.
bool StartDetached(const std::string& program, const std::vector<std::string>& args, std::string* error = nullptr);

// Starts program as our child, to be waited for; its process id, or nothing on failure.
std::optional<int> StartChild(const std::string& program, const std::vector<std::string>& args,
                              std::string* error = nullptr);

// Whether the child has ended (and is then reaped), without waiting. exitCode gets its exit code,
// or 128 + the signal that ended it.
bool ChildHasEnded(int pid, int* exitCode = nullptr);

} // namespace scribo::platform
