/*
 * Runs Xvfb as a child and learns its display number from a pipe. The constructor returns only
 * after a number has arrived and throws otherwise, so a constructed object has a display name and
 * a child to stop.
 */
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

extern char** environ;

namespace scribo::testing {

// A private X server for one test program: Xvfb picks a free display number itself and tells it
// through a pipe once it accepts connections, so parallel test programs never collide.
class XvfbServer {
public:
    explicit XvfbServer(const char* screen = "1024x768x24") {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(),  "-screen", "0",
                              screen, "-noreset",   "-nolisten", "tcp",     nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child needs only the write end, which it inherits under the same descriptor number
        // that -displayfd names.
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        // With the parent's write end closed, an Xvfb that dies early ends the pipe, and the read
        // returns at once instead of waiting for the time-out.
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            throw std::runtime_error("cannot start Xvfb");
        }
        const std::string number = ReadDisplayNumber(fds[0]);
        close(fds[0]);
        if (number.empty()) {
            // The destructor does not run when a constructor throws, so the child is ended here.
            Stop();
            throw std::runtime_error("Xvfb did not start");
        }
        display_ = ":" + number;
    }
    ~XvfbServer() { Stop(); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    const std::string& Display() const { return display_; }

private:
    static std::string ReadDisplayNumber(int fd) {
        std::string number;
        pollfd p{fd, POLLIN, 0};
        // The 10 seconds apply to each byte, not to the whole number. A time-out or a closed pipe
        // before the first digit gives an empty string.
        while (poll(&p, 1, 10000) > 0) {
            char c;
            if (read(fd, &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        return number;
    }

    void Stop() {
        kill(pid_, SIGTERM);
        // Waiting reaps the child, so no zombie stays behind.
        waitpid(pid_, nullptr, 0);
    }

    pid_t pid_ = -1;
    std::string display_;
};

} // namespace scribo::testing
