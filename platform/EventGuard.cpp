/*
 * Runs event handlers behind a catch-all and turns whatever they throw into a log entry plus a
 * call to one process-wide reporter. The reporter slot is shared between threads, so it is read
 * and replaced only under its mutex.
 */
#include "platform/EventGuard.h"

#include "platform/Exception.h"
#include "platform/Log.h"

#include <exception>
#include <mutex>

namespace scribo::platform {

namespace {

std::mutex& ReporterMutex() {
    static std::mutex mutex;
    return mutex;
}

EventErrorReporter& Reporter() {
    static EventErrorReporter reporter;
    return reporter;
}

void Report(std::string_view source, const std::string& message, bool systemError) noexcept {
    try {
        LogError("event", std::string(source) + " handler failed: " + message);
        EventErrorReporter reporter;
        {
            std::lock_guard lock(ReporterMutex());
            // Copied under the lock but called after it is released, so a reporter may itself call
            // SetEventErrorReporter without deadlocking.
            reporter = Reporter();
        }
        if (reporter) reporter(message, systemError);
    } catch (...) {
        // Reporting must not fail the loop either; the log line above is all there is then.
    }
}

} // namespace

void SetEventErrorReporter(EventErrorReporter reporter) {
    std::lock_guard lock(ReporterMutex());
    Reporter() = std::move(reporter);
}

void RunGuarded(std::string_view source, const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (const Exception& e) {
        Report(source, e.what(), true);
    } catch (const std::exception& e) {
        Report(source, e.what(), false);
    } catch (...) {
        Report(source, "unknown error", false);
    }
}

} // namespace scribo::platform
