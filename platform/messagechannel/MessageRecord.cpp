/*
 * Turns a caption into a socket path, or into an empty string for captions it refuses.
 */
#include "platform/messagechannel/MessageRecord.h"

#include "platform/UserFolders.h"

#include <sys/un.h>

namespace scribo::platform::messagechannel {

std::string SocketPathFor(const std::string& caption) {
    if (caption.empty() || caption.front() == '.' || caption.find('/') != std::string::npos ||
        caption.find('\0') != std::string::npos)
        return {};
    std::string path = RuntimeFolder() + caption + ".sock";
    // An equal length is refused too, leaving a byte for the closing null.
    if (path.size() >= sizeof(sockaddr_un{}.sun_path)) return {};
    return path;
}

} // namespace scribo::platform::messagechannel
