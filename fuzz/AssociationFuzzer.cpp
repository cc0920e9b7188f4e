// The association files ("CiZu.dat", "Phrase1.phr") through their checker, line by line and whole.
#include "tools/dictdata/AssociationCheck.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    (void)scribo::dictdata::CizuFileProblem(file);
    (void)scribo::dictdata::PhraseFileProblem(file);
    const auto eol = file.find('\n');
    const std::string_view line = file.substr(0, eol);
    (void)scribo::dictdata::CizuLineProblem(line);
    (void)scribo::dictdata::PhraseLineProblem(line);
    return 0;
}
