/*
 * Runs a child process and talks to it in lines over two pipes. Send writes a command to its
 * standard input; Drain collects its output without blocking and cuts it into lines, which Said
 * searches and uses up. Closing the input pipe is the signal to end, so the destructor does that
 * before it waits.
 */
#include "testing/SimulatorProcess.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace scribo::testing {

SimulatorProcess::SimulatorProcess(const std::vector<std::string>& args) {
    int toChild[2], fromChild[2];
    // Close-on-exec leaves the child only its copies on 0 and 1. If it inherited the write end of
    // its own input, it would never see that input end.
    if (::pipe2(toChild, O_CLOEXEC) != 0) return;
    if (::pipe2(fromChild, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // No search of PATH takes place, so args[0] must be a path; on failure pid_ stays -1 and
    // Running is false.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
    ::fcntl(out_, F_SETFL, O_NONBLOCK);
}

SimulatorProcess::~SimulatorProcess() {
    if (in_ >= 0) ::close(in_); // the simulator ends when its input ends
    if (out_ >= 0) ::close(out_);
    if (pid_ <= 0) return;
    // Up to 200 waits of 10 ms give the child about two seconds to leave by itself before it is
    // killed and reaped.
    for (int i = 0; i < 200; ++i) {
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

void SimulatorProcess::Send(const std::string& command) {
    const std::string line = command + "\n";
    [[maybe_unused]] auto n = ::write(in_, line.data(), line.size());
}

void SimulatorProcess::Drain() {
    char buffer[4096];
    for (ssize_t n; (n = ::read(out_, buffer, sizeof buffer)) > 0;)
        partial_.append(buffer, static_cast<std::size_t>(n));
    // Only complete lines move on: after "ab\ncd" the line "ab" is stored and "cd" waits in
    // partial_ for its end.
    for (auto eol = partial_.find('\n'); eol != std::string::npos; eol = partial_.find('\n')) {
        lines_.push_back(partial_.substr(0, eol));
        partial_.erase(0, eol + 1);
    }
}

bool SimulatorProcess::Said(const std::string& prefix) {
    Drain();
    // The oldest match is taken; lines before it that don't match stay for later calls.
    for (auto it = lines_.begin(); it != lines_.end(); ++it) {
        if (it->rfind(prefix, 0) == 0) {
            lines_.erase(it);
            return true;
        }
    }
    return false;
}

} // namespace scribo::testing
