#pragma once

#include <string>

namespace scribo::platform {

// Keeps a program to one instance per user: an exclusive lock on a file in the runtime folder.
// The lock belongs to the open file, so it goes with the process however the process ends: a
// crash never leaves a stale guard behind.
class SingleInstance {
public:
    // Tries to take the guard named name; Held() tells whether this process got it.
    explicit SingleInstance(const std::string& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace scribo::platform
