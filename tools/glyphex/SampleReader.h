#pragma once

#include "ink/InkLines.h"

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace scribo::tools {

// A sample of an ink-lines file together with its line as read, for reporting misses.
struct ReadSample {
    InkSample sample;
    std::string line;
};

// Reads the next sample, skipping comments and blank lines; nothing at the end of the input.
// A line that is not a sample is skipped with a warning on stderr.
std::optional<ReadSample> ReadInkSample(std::istream& in);

// The engine's ink array: (-1, 0) after each stroke, (-1, -1) at the end. Coordinates are moved
// to start at 0 and scaled down if they exceed the 16-bit range.
std::vector<std::int16_t> ToEngineInk(const InkSample& sample);

} // namespace scribo::tools
