/*
 * Reads whole files, but only regular ones within a size limit, and describes in Chinese what
 * stood in the way. OpenChecked does the opening and checking for both public functions:
 * ReadRegularFile goes on to read from the descriptor it returns, while RegularFileProblem stops
 * there and keeps only the verdict.
 */
#include "platform/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace scribo::platform {

namespace {

std::string OpenProblem(int code) {
    switch (code) {
    case ENOENT: return "文件不存在";
    case EACCES:
    case EPERM: return "没有读取权限 (permission denied)";
    case ELOOP: return "符号链接循环";
    default: return std::string("无法打开 (") + std::strerror(code) + ")";
    }
}

std::string KindProblem(mode_t mode) {
    if (S_ISDIR(mode)) return "这是一个文件夹，不是文件";
    if (S_ISFIFO(mode)) return "这是一个管道，不是普通文件";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "这是一个设备，不是普通文件";
    return "不是普通文件";
}

std::string SizeProblem(std::size_t maxBytes) {
    return "文件过大 (超过 " + std::to_string(maxBytes) + " 字节)，不像是本程序的文件";
}

class Descriptor {
public:
    // Takes a negative fd as well, so the result of a failed open can be passed straight in; the
    // destructor then closes nothing.
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Opens path and checks what it is; the problem comes back in problem when it is no use.
int OpenChecked(const std::string& path, std::size_t maxBytes, std::string& problem, bool& missing) {
    // The kind is known only after opening, so O_NONBLOCK keeps a pipe without a writer from
    // blocking here, and O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR means a parent in the path is not a folder, so the file counts as missing too.
        missing = errno == ENOENT || errno == ENOTDIR;
        problem = OpenProblem(errno == ENOTDIR ? ENOENT : errno);
        return -1;
    }
    struct stat st {};
    // Asks about the open descriptor, not the path, so the answer holds for the very file that is
    // read later, even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        problem = std::string("无法读取 (") + std::strerror(errno) + ")";
    } else if (!S_ISREG(st.st_mode)) {
        problem = KindProblem(st.st_mode);
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        problem = SizeProblem(maxBytes);
    } else {
        // The caller now owns the descriptor; the failing branches fall through to the close
        // below.
        return fd;
    }
    ::close(fd);
    return -1;
}

} // namespace

FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    FileRead result;
    Descriptor fd(OpenChecked(path, maxBytes, result.problem, result.missing));
    if (fd.get() < 0) return result;
    // The size seen by fstat may change while we read: never read more than the limit allows.
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.problem = std::string("读取失败 (") + std::strerror(errno) + ")";
            return result;
        }
        if (n == 0) break;
        // Checked before appending, so a file of exactly maxBytes passes and one byte more is
        // refused.
        if (text.size() + static_cast<std::size_t>(n) > maxBytes) {
            result.problem = SizeProblem(maxBytes);
            return result;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    // Set only after the end of the file is reached: a failed read leaves no partial contents.
    result.contents = std::move(text);
    return result;
}

// Nothing returned means the file passed the checks just now; its bytes are not read, so a later
// read can still fail.
std::optional<std::string> RegularFileProblem(const std::string& path, std::size_t maxBytes, bool* missing) {
    std::string problem;
    bool absent = false;
    Descriptor fd(OpenChecked(path, maxBytes, problem, absent));
    if (missing) *missing = absent;
    if (fd.get() < 0) return problem;
    return std::nullopt;
}

} // namespace scribo::platform
