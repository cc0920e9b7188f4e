#pragma once

#include "engine/Glyphex.h"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace scribo::tools {

class EngineLibrary;

// Prints the candidates of every sample of `in`, one line each, as UTF-8 separated by spaces.
int RunRecognize(EngineLibrary& engine, std::istream& in, std::ostream& out, std::int32_t range);

struct EvalOptions {
    std::string dictionaryPath;
    std::string inkPath;
    std::int32_t range = GLYPHEX_RANGE_ALL_GROUPS;
    std::string missesPath; // empty: none written
};

// Recognises every sample, prints the hit rates and the time of the recognition calls, ending
// with the two RESULT lines (all samples, and those whose label the dictionary can answer).
int RunEval(EngineLibrary& engine, const EvalOptions& options, std::ostream& out);

} // namespace scribo::tools
