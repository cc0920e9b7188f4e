#pragma once

#include "platform/Exception.h"

#include <string>
#include <string_view>

namespace scribo {

inline constexpr std::string_view kListIndexError = "List index out of bounds (%d)";
inline constexpr std::string_view kListCapacityError = "List capacity out of bounds (%d)";
inline constexpr std::string_view kListCountError = "List count out of bounds (%d)";

// Misuse of a growable array: an index, capacity or count out of range. The message names the
// offending number.
class EListError : public Exception {
public:
    EListError(std::string_view format, int value) : Exception(Format(format, value)), value_(value) {}

    int Value() const { return value_; }

private:
    static std::string Format(std::string_view format, int value) {
        std::string text(format);
        if (const auto at = text.find("%d"); at != std::string::npos) {
            text.replace(at, 2, std::to_string(value));
        }
        return text;
    }

    int value_;
};

} // namespace scribo
