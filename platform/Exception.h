#pragma once

#include <stdexcept>
#include <string>

namespace scribo {

// The base of the errors the programs show to the user: the message is the text of the message
// box, in UTF-8. The application catches these around event dispatch, shows them and goes on.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

} // namespace scribo
