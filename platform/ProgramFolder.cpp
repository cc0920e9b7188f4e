/*
 * Finds the data folder from the environment first, then from the link to the running executable.
 */
#include "platform/ProgramFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace scribo::platform {

namespace {
std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}
} // namespace

std::string ProgramFolder() {
    // An empty SCRIBO_HOME counts as unset.
    if (const char* home = std::getenv("SCRIBO_HOME"); home && *home) return WithSlash(home);
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without a readable link, the current directory serves.
    if (ec) return "./";
    return WithSlash(exe.parent_path().string());
}

} // namespace scribo::platform
