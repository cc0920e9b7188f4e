/*
 * Binds the recognition engine at run time. Load opens the library in the program folder, fills
 * the public function pointers by symbol name and returns the object that owns the handle; a
 * failed step gives nullopt and a message instead. The pointers lead into the loaded library, so
 * they may be called only while the owning object lives.
 */
#include "tools/glyphex/EngineLibrary.h"

#include <dlfcn.h>

#include "platform/ProgramFolder.h"

namespace scribo::tools {
namespace {

// Fn is deduced from the slot, so the member's declared type must match the symbol: dlsym returns
// an untyped pointer and cannot check it.
template <class Fn> bool Resolve(void* handle, const char* name, Fn& slot, std::string& error) {
    slot = reinterpret_cast<Fn>(dlsym(handle, name));
    if (!slot) error = std::string("libglyphex.so has no entry point ") + name;
    return slot != nullptr;
}

} // namespace

std::optional<EngineLibrary> EngineLibrary::Load(std::string& error) {
    const std::string path = platform::ProgramFolder() + "libglyphex.so";
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        error = "cannot load " + path + ": " + dlerror();
        return std::nullopt;
    }
    // The object owns the handle before the first lookup, so the early return below also closes
    // the library.
    EngineLibrary lib(handle);
    if (!Resolve(handle, "HSStartCharRecogEngine", lib.start, error) ||
        !Resolve(handle, "HSEndCharRecogEngine", lib.end, error) ||
        !Resolve(handle, "HSCharRecognize", lib.recognize, error) ||
        !Resolve(handle, "HSInitAdaptation", lib.initAdaptation, error) ||
        !Resolve(handle, "HSExitAdaptation", lib.exitAdaptation, error) ||
        !Resolve(handle, "HSCharacterAdaptation", lib.characterAdaptation, error) ||
        !Resolve(handle, "HSGetAdaptationCharacterNumber", lib.adaptationCharacterNumber, error) ||
        !Resolve(handle, "HSGetAdaptationCharacterBufferLength", lib.adaptationCharacterBufferLength, error) ||
        !Resolve(handle, "HSGetAdaptationCharacter", lib.adaptationCharacter, error) ||
        !Resolve(handle, "HSDeleteAdaptationCharacter", lib.deleteAdaptationCharacter, error)) {
        return std::nullopt;
    }
    return lib;
}

EngineLibrary::EngineLibrary(EngineLibrary&& other) noexcept
    : start(other.start), end(other.end), recognize(other.recognize), initAdaptation(other.initAdaptation),
      exitAdaptation(other.exitAdaptation), characterAdaptation(other.characterAdaptation),
      adaptationCharacterNumber(other.adaptationCharacterNumber),
      adaptationCharacterBufferLength(other.adaptationCharacterBufferLength),
      adaptationCharacter(other.adaptationCharacter), deleteAdaptationCharacter(other.deleteAdaptationCharacter),
      handle_(other.handle_) {
    // Leaves one owner. Otherwise the destructor of the local in Load would close the library too
    // and leave the returned pointers dangling.
    other.handle_ = nullptr;
}

EngineLibrary::~EngineLibrary() {
    if (handle_) dlclose(handle_);
}

} // namespace scribo::tools
