// glyphex: the recognition engine from the command line, loaded the way Scribo loads it.

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/glyphex/Commands.h"
#include "tools/glyphex/EngineLibrary.h"

namespace {

// Returns the exit code so that main can return the call directly; 2 marks a bad command line, 1 a
// library, dictionary or input file that fails to open.
int Usage() {
    std::cerr << "usage: glyphex recognize DICT [FILE] [--range N]\n"
                 "       glyphex eval DICT FILE [--range N] [--misses OUT] [--adapt]\n"
                 "FILE holds ink lines (label, strokes, source); N defaults to 0xEF, all template groups.\n"
                 "--adapt reads FILE as one writer's stream: a sample read wrong whose label was offered is\n"
                 "corrected, which teaches a fresh user store in a temporary folder.\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string command = argv[1];
    scribo::tools::EvalOptions options;
    options.dictionaryPath = argv[2];
    for (int i = 3; i < argc; ++i) {
        // An option that lacks its value fails this test, and its leading dash keeps it from being
        // taken as the file, so it ends in Usage.
        if (std::strcmp(argv[i], "--range") == 0 && i + 1 < argc) {
            // Base 0 accepts decimal, hexadecimal and octal: 0x20 is 32 and 040 is 32 as well.
            options.range = static_cast<std::int32_t>(std::strtol(argv[++i], nullptr, 0));
        } else if (std::strcmp(argv[i], "--misses") == 0 && i + 1 < argc) {
            options.missesPath = argv[++i];
        } else if (std::strcmp(argv[i], "--adapt") == 0) {
            options.adapt = true;
        } else if (options.inkPath.empty() && argv[i][0] != '-') {
            // Only the first bare argument is the ink file; a second one finds inkPath filled and
            // falls through to Usage.
            options.inkPath = argv[i];
        } else {
            return Usage();
        }
    }
    // Both checks come before the library is loaded, so a mistyped command never starts the
    // engine.
    if (command != "recognize" && command != "eval") return Usage();
    if (command == "eval" && options.inkPath.empty()) return Usage();

    std::string error;
    auto engine = scribo::tools::EngineLibrary::Load(error);
    if (!engine) {
        std::cerr << "glyphex: " << error << '\n';
        return 1;
    }
    if (engine->start(options.dictionaryPath.c_str(), 2) != 1) {
        std::cerr << "glyphex: the engine cannot start with " << options.dictionaryPath << '\n';
        return 1;
    }
    // From here on failures go into rc instead of returning at once, so that every path reaches
    // end(). That call must come while engine is alive, because its destructor unloads the code.
    int rc = 0;
    if (command == "eval") {
        rc = scribo::tools::RunEval(*engine, options, std::cout);
    } else if (options.inkPath.empty()) {
        rc = scribo::tools::RunRecognize(*engine, std::cin, std::cout, options.range);
    } else {
        std::ifstream in(options.inkPath);
        if (!in) {
            std::cerr << "glyphex: cannot open " << options.inkPath << '\n';
            rc = 1;
        } else {
            rc = scribo::tools::RunRecognize(*engine, in, std::cout, options.range);
        }
    }
    engine->end();
    return rc;
}
