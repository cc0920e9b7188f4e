/*
 * Opens the engine library and collects its functions in a table of pointers. LoadEngine works on
 * local copies and stores them only when the needed functions are there, so a failed load leaves
 * Loaded() false.
 */
#include "recog/TEngineLoader.h"

#include "platform/Log.h"

namespace scribo {

namespace {

template <typename Proc> void Resolve(const platform::SharedLibrary& library, const char* name, Proc& slot) {
    // The cast takes its type from the slot and checks nothing, so each field's declaration must
    // match the library's function.
    slot = reinterpret_cast<Proc>(library.Symbol(name));
    if (!slot) platform::LogWarning("recog", library.Path() + " does not export " + name);
}

} // namespace

void TEngineLoader::LoadEngine(const std::string& folder) {
    if (Loaded()) return;
    // The name is appended as is, so folder must end with its separator.
    auto library = platform::SharedLibrary::Open(folder + kLibraryName);
    if (!library) return;
    GlyphexEntryPoints entry;
    Resolve(*library, "HSStartCharRecogEngine", entry.HSStartCharRecogEngine);
    Resolve(*library, "HSEndCharRecogEngine", entry.HSEndCharRecogEngine);
    Resolve(*library, "HSCharRecognize", entry.HSCharRecognize);
    // The adaptation functions are part of the library's interface; nothing here calls them.
    Resolve(*library, "HSInitAdaptation", entry.HSInitAdaptation);
    Resolve(*library, "HSExitAdaptation", entry.HSExitAdaptation);
    Resolve(*library, "HSCharacterAdaptation", entry.HSCharacterAdaptation);
    Resolve(*library, "HSGetAdaptationCharacterNumber", entry.HSGetAdaptationCharacterNumber);
    Resolve(*library, "HSGetAdaptationCharacterBufferLength", entry.HSGetAdaptationCharacterBufferLength);
    Resolve(*library, "HSGetAdaptationCharacter", entry.HSGetAdaptationCharacter);
    Resolve(*library, "HSDeleteAdaptationCharacter", entry.HSDeleteAdaptationCharacter);
    // A library without the three functions we call is not an engine we can use.
    if (!entry.HSStartCharRecogEngine || !entry.HSEndCharRecogEngine || !entry.HSCharRecognize) return;
    library_ = std::move(library);
    entry_ = entry;
}

void TEngineLoader::UnloadEngine() {
    // The pointers are cleared before the library they point into is released.
    entry_ = {};
    library_.reset();
}

} // namespace scribo
