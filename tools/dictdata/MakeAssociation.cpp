// Writes the association files CiZu.dat and Phrase1.phr into the folder given as the argument,
// from the word list and OpenCC tables the build found.
#include "tools/dictdata/Association.h"
#include "tools/dictdata/DataPaths.h"
#include "tools/dictdata/TraditionalConverter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace scribo::dictdata;

namespace {

// A failed open marks the stream as failed and the output is then skipped, so the one check at the
// end covers opening and writing.
bool Write(const std::filesystem::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    return static_cast<bool>(out);
}

} // namespace

// The exit code is 2 for a wrong call, 1 when an input cannot be read or an output cannot be
// written, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: scribo_association <output folder>\n");
        return 2;
    }
    const auto paths = DataPaths::Default();
    const auto words = ReadWordList(paths.jiebaDictionary);
    const auto converter = TraditionalConverter::Load(paths.openccCharacters, paths.openccPhrases);
    // Both inputs are checked before any output is opened, so a failed read leaves existing files
    // untouched.
    if (!words || !converter) {
        std::fprintf(stderr, "scribo_association: cannot read %s or the OpenCC tables\n",
                     paths.jiebaDictionary.c_str());
        return 1;
    }
    const auto files = BuildAssociationFiles(*words, *converter);
    const std::filesystem::path folder = argv[1];
    // Stops at the first failure: the second file is not opened when the first fails.
    if (!Write(folder / "CiZu.dat", files.cizu) || !Write(folder / "Phrase1.phr", files.phrase)) {
        std::fprintf(stderr, "scribo_association: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
