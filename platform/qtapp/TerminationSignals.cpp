#include "platform/qtapp/TerminationSignals.h"

#include "platform/Log.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace scribo::platform::qt {
namespace {

constexpr int kCaught[] = {SIGTERM, SIGINT, SIGHUP};

// The write end of the pipe the handler wakes the event loop through; the handler may run on any
// thread, and writing one byte is all it may safely do.
int wakeWrite = -1;

void Caught(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(wakeWrite, &byte, 1);
    errno = saved;
}

} // namespace

// A handler rather than blocked signals read through signalfd: a blocked mask would be inherited
// by every program we start (the positioning tool, the voice program, a browser), which then
// could not be killed; a handler goes back to the default action in them when they exec.
TerminationSignals::TerminationSignals() {
    int ends[2];
    if (wakeWrite >= 0 || ::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    fd_ = ends[0];
    wakeWrite = ends[1];
    struct sigaction action {};
    action.sa_handler = &Caught;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kCaught) ::sigaction(signal, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
    if (fd_ < 0) return;
    for (int signal : kCaught) std::signal(signal, SIG_DFL);
    notifier_.reset();
    ::close(fd_);
    ::close(wakeWrite);
    wakeWrite = -1;
}

void TerminationSignals::QuitOn(std::function<void()> quit) {
    if (fd_ < 0 || notifier_) return;
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [fd = fd_, quit = std::move(quit)] {
        char bytes[16];
        bool arrived = false;
        while (::read(fd, bytes, sizeof bytes) > 0) arrived = true;
        if (arrived) quit();
    });
}

} // namespace scribo::platform::qt
