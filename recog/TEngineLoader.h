#pragma once

#include "platform/dl/SharedLibrary.h"
#include "recog/GlyphexEntryPoints.h"

#include <memory>
#include <string>

namespace scribo {

// Loads the recognition engine library from the program folder and resolves its ten entry points
// by name. The engine keeps one state per process, so one loader serves one recognition context.
class TEngineLoader {
public:
    static constexpr const char* kLibraryName = "libglyphex.so";

    // Does nothing when already loaded. Loaded() tells whether the library and the three entry
    // points this program calls were found.
    void LoadEngine(const std::string& folder);
    void UnloadEngine();

    bool Loaded() const { return library_ != nullptr; }
    const GlyphexEntryPoints& Entry() const { return entry_; }

private:
    std::unique_ptr<platform::SharedLibrary> library_;
    GlyphexEntryPoints entry_;
};

} // namespace scribo
