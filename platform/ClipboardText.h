#pragma once

#include <cstdint>
#include <string>

namespace scribo::platform {

// Text on the desktop's clipboard, for pasting into other programs.
class ClipboardText {
public:
    virtual ~ClipboardText() = default;

    // Puts utf8 on the clipboard in every text form programs ask for, replacing what was there.
    // False when the clipboard could not be taken.
    virtual bool SetText(const std::string& utf8) = 0;

    // How many times another program has fetched the text we put there (not counting requests
    // that only ask which forms are offered). Where a clipboard is served on request, the text
    // must stay ours until the target has fetched it; a caller notes the count before it asks
    // the target to paste and waits for it to grow.
    virtual std::uint64_t TextFetches() const = 0;
};

} // namespace scribo::platform
