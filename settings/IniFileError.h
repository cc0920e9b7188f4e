#pragma once

#include "platform/Exception.h"

namespace scribo {

// A settings file that cannot be read or written, or a value in it that is no value of its kind.
// The message is the text the user is shown; the operation that raised it has stopped, and what
// it did before the failing key stays done.
class IniFileError : public Exception {
public:
    using Exception::Exception;
};

} // namespace scribo
