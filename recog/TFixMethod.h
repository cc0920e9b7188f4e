#pragma once

#include <string>

namespace scribo {

// One correction of the engine's candidate string (GBK bytes, best candidate first), applied
// after every recognition.
class TFixMethod {
public:
    virtual ~TFixMethod() = default;
    virtual void Fix(std::string& Candidates) = 0;

    bool Enabled = true;
};

} // namespace scribo
