#include "platform/UserFolders.h"

#include "platform/ProgramFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace scribo::platform {

namespace {
std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}
} // namespace

std::string ConfigFolder() {
    if (const char* own = NonEmptyEnv("SCRIBO_CONFIG_HOME")) return WithSlash(own);
    if (const char* xdg = NonEmptyEnv("XDG_CONFIG_HOME")) return WithSlash(xdg) + "scribo/";
    if (const char* home = NonEmptyEnv("HOME")) return WithSlash(home) + ".config/scribo/";
    return "/tmp/scribo-config-" + std::to_string(::geteuid()) + "/";
}

std::string RuntimeFolder() {
    if (const char* runtime = NonEmptyEnv("XDG_RUNTIME_DIR")) return WithSlash(runtime) + "scribo/";
    return "/tmp/scribo-" + std::to_string(::geteuid()) + "/";
}

bool EnsureFolder(const std::string& folder, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        SetError(error, "cannot create " + folder + ": " + (ec ? ec.message() : "not a folder"));
        return false;
    }
    return true;
}

bool EnsurePrivateFolder(const std::string& folder, std::string* error) {
    std::filesystem::path path(folder);
    if (path.filename().empty()) path = path.parent_path();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
            SetError(error, "cannot create " + path.string() + ": " + std::strerror(errno));
            return false;
        }
    }
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & 077) != 0) {
        SetError(error, path.string() + " must be a folder of yours that only you may use (mode 0700)");
        return false;
    }
    return true;
}

std::optional<std::string> FindUserFile(const std::string& name) {
    std::error_code ec;
    for (const std::string& folder : {ConfigFolder(), ProgramFolder()}) {
        const std::string path = folder + name;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return std::nullopt;
}

} // namespace scribo::platform
