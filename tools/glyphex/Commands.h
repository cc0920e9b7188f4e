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
    // Read the file as one writer's stream: a sample read wrong whose label was among the
    // candidates is taught to a fresh user store, as a correction in Scribo would teach it.
    bool adapt = false;
};

// Recognises every sample, prints the hit rates and the time of the recognition calls, ending
// with the two RESULT lines (all samples, and those whose label the dictionary can answer); with
// adapt, a line with the number of corrections before them.
int RunEval(EngineLibrary& engine, const EvalOptions& options, std::ostream& out);

} // namespace scribo::tools
