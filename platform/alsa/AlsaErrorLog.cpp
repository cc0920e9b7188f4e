/*
 * Installs a process-wide ALSA error handler that turns each library message into one debug line
 * of our log.
 */
#include "platform/alsa/AlsaErrorLog.h"

#include "platform/Log.h"

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace scribo::platform::alsa {

namespace {

// Longer messages are cut at 511 characters. An error of 0 means that no error code came with the
// message, so no reason is added.
void ToLog(const char* file, int line, const char* function, int error, const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::string message = std::string(function ? function : "?") + ": " + text;
    if (error) message += std::string(": ") + snd_strerror(error);
    LogDebug("alsa", message + " (" + (file ? file : "?") + ":" + std::to_string(line) + ")");
}

} // namespace

void RouteAlsaErrorsToLog() {
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(ToLog); });
}

} // namespace scribo::platform::alsa
