#include "platform/AtomicFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace scribo::platform {

namespace {
bool Fail(std::string* error, const std::string& what, int code) {
    if (error) *error = what + ": " + std::strerror(code);
    return false;
}

bool WriteAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t n = ::write(fd, contents.data(), contents.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        contents.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}
// A settings file kept as a link elsewhere (a dotfile repository) is written where the link points,
// so that the link stays; but only over a regular file: a link to a device or a folder is replaced
// by a file of our own, never followed.
std::string WhereToWrite(const std::string& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::canonical(path, ec);
    return !ec && std::filesystem::is_regular_file(target, ec) ? target.string() : path;
}

// A file replaced keeps its permissions (a user may keep a file private); a new one gets the usual
// mode of a settings file.
mode_t ModeFor(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    return 0644;
}

bool IsTemporaryName(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || name.size() - dot != 1 + kTemporarySuffixLength) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(dot) + 1, name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

} // namespace

void RemoveStaleTemporaryFiles(const std::string& folder, const std::vector<std::string>& names) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        const auto base =
            name.substr(0, name.size() > kTemporarySuffixLength ? name.size() - kTemporarySuffixLength - 1 : 0);
        if (!IsTemporaryName(name) || std::find(names.begin(), names.end(), base) == names.end()) continue;
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        // A save of another of our programs may be under way this very moment.
        if (now - entry.last_write_time(ec) < std::chrono::minutes(1) || ec) continue;
        fs::remove(entry.path(), ec);
    }
}

bool WriteFileAtomically(const std::string& requested, std::string_view contents, std::string* error) {
    const std::string path = WhereToWrite(requested);
    std::string temp = path + ".XXXXXX";
    const mode_t mode = ModeFor(path);
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return Fail(error, "cannot write beside " + path, errno);
    // mkstemp makes the file 0600.
    ::fchmod(fd, mode);
    // The new contents must be on disk before they replace the old, or a crash could leave neither.
    const bool written = WriteAll(fd, contents) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    if (::close(fd) != 0 || !written) {
        ::unlink(temp.c_str());
        return Fail(error, "cannot write " + temp, written ? errno : writeErrno);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const int renameErrno = errno;
        ::unlink(temp.c_str());
        return Fail(error, "cannot replace " + path, renameErrno);
    }
    return true;
}

} // namespace scribo::platform
