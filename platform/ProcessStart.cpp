#include "platform/ProcessStart.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace scribo::platform {

namespace {
struct Argv {
    std::vector<std::string> storage;
    std::vector<char*> pointers;

    Argv(const std::string& program, const std::vector<std::string>& args) : storage{program} {
        storage.insert(storage.end(), args.begin(), args.end());
        for (auto& s : storage) pointers.push_back(s.data());
        pointers.push_back(nullptr);
    }
};

bool Fail(std::string* error, const std::string& program, int code) {
    if (error) *error = "cannot start " + program + ": " + std::strerror(code);
    return false;
}

void WriteErrnoAndExit(int fd) {
    const int code = errno;
    [[maybe_unused]] auto written = ::write(fd, &code, sizeof code);
    ::_exit(127);
}

// Reads the child's report through the close-on-exec pipe: nothing when exec succeeded, else the
// errno of the failed exec.
int ExecResult(int readFd) {
    int code = 0;
    ssize_t n;
    do n = ::read(readFd, &code, sizeof code);
    while (n < 0 && errno == EINTR);
    ::close(readFd);
    return n == sizeof code ? code : 0;
}

// Forks a child that execs program, reporting a failed exec through the pipe. With detach, an
// intermediate child starts a new session, forks the real one and ends at once.
int Spawn(const std::string& program, const std::vector<std::string>& args, bool detach, int* execErrno) {
    Argv argv(program, args); // built before forking: the child may only make async-signal-safe calls
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        *execErrno = errno;
        return -1;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        *execErrno = errno;
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return -1;
    }
    if (pid == 0) {
        ::close(pipeFds[0]);
        if (detach) {
            ::setsid();
            const pid_t grandchild = ::fork();
            if (grandchild < 0) WriteErrnoAndExit(pipeFds[1]);
            if (grandchild > 0) ::_exit(0);
        }
        ::execvp(argv.pointers[0], argv.pointers.data());
        WriteErrnoAndExit(pipeFds[1]);
    }
    ::close(pipeFds[1]);
    *execErrno = ExecResult(pipeFds[0]);
    if (detach) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    } else if (*execErrno != 0) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        return -1;
    }
    return pid;
}
} // namespace

bool StartDetached(const std::string& program, const std::vector<std::string>& args, std::string* error) {
    int execErrno = 0;
    if (Spawn(program, args, true, &execErrno) < 0 || execErrno != 0) return Fail(error, program, execErrno);
    return true;
}

std::optional<int> StartChild(const std::string& program, const std::vector<std::string>& args, std::string* error) {
    int execErrno = 0;
    const int pid = Spawn(program, args, false, &execErrno);
    if (pid < 0) {
        Fail(error, program, execErrno);
        return std::nullopt;
    }
    return pid;
}

bool ChildHasEnded(int pid, int* exitCode) {
    int status = 0;
    pid_t r;
    do r = ::waitpid(pid, &status, WNOHANG);
    while (r < 0 && errno == EINTR);
    if (r == 0) return false;
    if (exitCode) {
        if (r < 0)
            *exitCode = -1; // not our child, or already reaped
        else
            *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return true;
}

} // namespace scribo::platform
