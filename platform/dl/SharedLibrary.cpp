#include "platform/dl/SharedLibrary.h"

#include "platform/Log.h"

#include <dlfcn.h>

namespace scribo::platform {

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::string& path) {
    // RTLD_LOCAL: the library's symbols stay its own, so two copies never resolve into each other.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        LogWarning("platform", "cannot load " + path + ": " + (reason ? reason : "unknown reason"));
        return nullptr;
    }
    return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle, path));
}

SharedLibrary::~SharedLibrary() { dlclose(handle_); }

void* SharedLibrary::Symbol(const char* name) const {
    dlerror();
    return dlsym(handle_, name);
}

} // namespace scribo::platform
