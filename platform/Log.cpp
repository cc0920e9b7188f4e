/*
 * Writes log lines to standard error, one caller at a time.
 */
#include "platform/Log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace scribo::platform {

void Log(LogLevel level, std::string_view category, std::string_view message) {
    // Read once, at the first call; a variable set to an empty value still turns debug lines on.
    static const bool debug = std::getenv("SCRIBO_DEBUG") != nullptr;
    if (level == LogLevel::Debug && !debug) return;
    // Indexed by LogLevel, so the order must match the enum.
    static constexpr const char* names[] = {"debug", "info", "warning", "error"};
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::fprintf(stderr, "scribo.%.*s: %s: %.*s\n", static_cast<int>(category.size()), category.data(),
                 names[static_cast<int>(level)], static_cast<int>(message.size()), message.data());
}

} // namespace scribo::platform
