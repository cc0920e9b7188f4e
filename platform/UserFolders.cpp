/*
 * Works out the per-user folders from environment variables and creates or checks them on request.
 * The lookups return paths ending in '/', so callers append a file name directly. RuntimeFolder
 * only chooses a path and creates nothing; EnsurePrivateFolder has to run on the result before
 * locks or sockets are put there, and it repeats the ownership check on what is then on disk.
 */
#include "platform/UserFolders.h"

#include "platform/Log.h"
#include "platform/ProgramFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace scribo::platform {

namespace {
std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// A variable set to nothing counts as unset; otherwise an empty XDG_CONFIG_HOME would give
// "/scribo/".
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
    // The user id in the name keeps users without HOME apart in the shared folder.
    return "/tmp/scribo-config-" + std::to_string(::geteuid()) + "/";
}

// The shared temporary folder serves only while nobody else got there first: a folder that is not
// ours alone would let its owner listen in our place.
bool UsableAsOurs(const std::string& folder) {
    struct stat st {};
    // A name not taken yet is usable, since EnsurePrivateFolder can still create it; any other
    // failure refuses it.
    if (::lstat(folder.c_str(), &st) != 0) return errno == ENOENT;
    // The mask 077 covers group and others: mode 0750 leaves 050 and is refused. As lstat does not
    // follow links, a symbolic link is refused as well.
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

std::string PrivateFallback(const std::string& refused) {
    const char* home = NonEmptyEnv("HOME");
    // Without HOME the refused folder itself comes back, and EnsurePrivateFolder is what then
    // turns it down.
    const std::string folder = home ? WithSlash(home) + ".cache/scribo-run/" : refused;
    // Told once per process: the folder is looked up often.
    static std::once_flag told;
    std::call_once(told, [&] {
        LogError("platform", refused +
                                 " is not a private folder of yours (someone else made it, or others may use it): "
                                 "refused; voice, the one-copy guard and the tablet simulator use " +
                                 folder + " instead. Set XDG_RUNTIME_DIR to avoid this.");
    });
    return folder;
}

std::string RuntimeFolder() {
    if (const char* runtime = NonEmptyEnv("XDG_RUNTIME_DIR")) return WithSlash(runtime) + "scribo/";
    const std::string shared =
        WithSlash(std::filesystem::temp_directory_path().string()) + "scribo-" + std::to_string(::geteuid()) + "/";
    return UsableAsOurs(shared) ? shared : PrivateFallback(shared);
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
    // "/run/x/scribo/" has an empty filename and becomes "/run/x/scribo". Without the slash, lstat
    // below sees a link itself and not its target.
    if (path.filename().empty()) path = path.parent_path();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        std::filesystem::create_directories(path.parent_path(), ec);
        // EEXIST is no failure: another process may have created the folder since the test above,
        // and the check below decides whether it will do.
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
