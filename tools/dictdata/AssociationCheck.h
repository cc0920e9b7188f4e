#pragma once

#include "tools/dictdata/Association.h"

#include <optional>
#include <string>
#include <string_view>

namespace scribo::dictdata {

// What is wrong with one line of an association file (without its line end), or nothing.
// A line is a GBK key character, one separator byte, then the content: for CiZu.dat double-byte
// characters, for Phrase1.phr words that start with the key, each ended by a space.
std::optional<std::string> CizuLineProblem(std::string_view line, const AssociationLimits& limits = {});
std::optional<std::string> PhraseLineProblem(std::string_view line, const AssociationLimits& limits = {});

// Checks a whole file: line ends, every line, and that no key has two lines. The first problem
// found, with its line number, or nothing.
std::optional<std::string> CizuFileProblem(std::string_view file, const AssociationLimits& limits = {});
std::optional<std::string> PhraseFileProblem(std::string_view file, const AssociationLimits& limits = {});

} // namespace scribo::dictdata
