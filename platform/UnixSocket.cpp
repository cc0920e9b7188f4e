/*
 * Opens client connections to Unix sockets by path and asks the kernel, through SO_PEERCRED, which
 * user is at the other end.
 */
#include "platform/UnixSocket.h"

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace scribo::platform {

int ConnectUnixSocket(const std::string& path, int type) {
    sockaddr_un address{};
    // An equal size is refused too, because the terminating zero needs a byte: with 108 bytes, the
    // longest path is 107.
    if (path.size() >= sizeof address.sun_path) return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, type, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool PeerIsSameUser(int fd) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    // A failed query counts as a different user.
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && credentials.uid == ::geteuid();
}

} // namespace scribo::platform
