#pragma once

#include <memory>
#include <string>

namespace scribo::platform {

// A shared library loaded at run time, unloaded when this object goes.
class SharedLibrary {
public:
    // Null when the file cannot be loaded; the loader's reason is logged.
    static std::unique_ptr<SharedLibrary> Open(const std::string& path);

    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    ~SharedLibrary();

    // The address of an exported symbol, null when there is none.
    void* Symbol(const char* name) const;
    const std::string& Path() const { return path_; }

private:
    SharedLibrary(void* handle, std::string path) : handle_(handle), path_(std::move(path)) {}

    void* handle_;
    std::string path_;
};

} // namespace scribo::platform
