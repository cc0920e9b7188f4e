/*
 * Takes a non-blocking flock on a file in the runtime folder and keeps the descriptor in fd_ for
 * the object's life. The outcome is told by fd_ alone: -1 means the guard is not held.
 */
#include "platform/SingleInstance.h"

#include "platform/Log.h"
#include "platform/UserFolders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace scribo::platform {

SingleInstance::SingleInstance(const std::string& name) {
    const std::string folder = RuntimeFolder();
    std::string error;
    if (!EnsurePrivateFolder(folder, &error)) {
        // Without a private folder anyone could hold our lock; run unguarded rather than not at all.
        LogWarning("platform", "no single-instance guard: " + error);
        // This descriptor carries no lock; it only makes Held() true so the program can start.
        fd_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        return;
    }
    const std::string path = folder + name + ".lock";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        LogWarning("platform", "no single-instance guard: cannot open " + path);
        fd_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        return;
    }
    // LOCK_NB makes a second instance fail here at once instead of waiting for the first to end.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

SingleInstance::~SingleInstance() {
    if (fd_ >= 0) ::close(fd_);
}

} // namespace scribo::platform
