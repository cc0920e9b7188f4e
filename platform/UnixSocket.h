#pragma once

#include <string>

namespace scribo::platform {

// Connects a Unix socket of the given type (SOCK_STREAM, SOCK_SEQPACKET, with SOCK_NONBLOCK or
// SOCK_CLOEXEC added as wanted) to path. The descriptor, or -1 when nothing listens there or the
// path does not fit a socket address.
int ConnectUnixSocket(const std::string& path, int type);

// True when the process at the other end of a connected Unix socket runs as our user.
bool PeerIsSameUser(int fd);

} // namespace scribo::platform
