#pragma once

#include <optional>
#include <string>

#include "engine/Glyphex.h"

namespace scribo::tools {

// libglyphex.so loaded at run time from the program folder, its ten entry points resolved by
// name, the way Scribo binds the engine.
class EngineLibrary {
public:
    // Nothing when the library is missing or lacks an entry point; `error` says which.
    static std::optional<EngineLibrary> Load(std::string& error);
    EngineLibrary(EngineLibrary&& other) noexcept;
    EngineLibrary& operator=(EngineLibrary&&) = delete;
    ~EngineLibrary();

    HSStartCharRecogEngineFn start = nullptr;
    HSEndCharRecogEngineFn end = nullptr;
    HSCharRecognizeFn recognize = nullptr;
    HSInitAdaptationFn initAdaptation = nullptr;
    HSExitAdaptationFn exitAdaptation = nullptr;
    HSCharacterAdaptationFn characterAdaptation = nullptr;
    HSGetAdaptationCharacterNumberFn adaptationCharacterNumber = nullptr;
    HSGetAdaptationCharacterBufferLengthFn adaptationCharacterBufferLength = nullptr;
    HSGetAdaptationCharacterFn adaptationCharacter = nullptr;
    HSDeleteAdaptationCharacterFn deleteAdaptationCharacter = nullptr;

private:
    explicit EngineLibrary(void* handle) : handle_(handle) {}
    void* handle_ = nullptr;
};

} // namespace scribo::tools
