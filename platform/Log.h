#pragma once

#include <string_view>

namespace scribo::platform {

enum class LogLevel { Debug, Info, Warning, Error };

// One line on standard error: "scribo.<category>: <level>: <message>". Debug lines appear only
// when SCRIBO_DEBUG is set.
void Log(LogLevel level, std::string_view category, std::string_view message);

inline void LogInfo(std::string_view category, std::string_view message) { Log(LogLevel::Info, category, message); }
inline void LogWarning(std::string_view category, std::string_view message) {
    Log(LogLevel::Warning, category, message);
}
inline void LogError(std::string_view category, std::string_view message) { Log(LogLevel::Error, category, message); }
inline void LogDebug(std::string_view category, std::string_view message) { Log(LogLevel::Debug, category, message); }

} // namespace scribo::platform
