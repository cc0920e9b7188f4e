#include "platform/messagechannel/MessageRecord.h"

#include "platform/UserFolders.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace scribo::platform::messagechannel {

std::string SocketPathFor(const std::string& caption) {
    if (caption.empty() || caption.front() == '.' || caption.find('/') != std::string::npos ||
        caption.find('\0') != std::string::npos)
        return {};
    std::string path = RuntimeFolder() + caption + ".sock";
    if (path.size() >= sizeof(sockaddr_un{}.sun_path)) return {};
    return path;
}

bool PeerIsSameUser(int fd) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
    return credentials.uid == geteuid();
}

} // namespace scribo::platform::messagechannel
