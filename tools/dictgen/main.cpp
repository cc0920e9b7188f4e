// scribo_dictgen: compiles the recognition dictionary from the open stroke data.
//   scribo_dictgen OUTPUT [--report FILE] [--length L] [--units U] [--fine N] [--covered D] [--ridge R] [--threads N]
//                  [--orders none|matched|all] [--same-stroke D] [--crossing-rule] [--noise N] [--spacing MIN MAX] [--variants AFFINE CURSIVE]
// The defaults are the measured choices (docs/dictionary.md); the options exist to measure others.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include "platform/Exception.h"
#include "tools/dictdata/DataPaths.h"
#include "tools/dictgen/DictionaryCompiler.h"

using namespace scribo;

namespace {

struct Arguments {
    std::string output;
    std::string report;
    dictgen::CompilerOptions options;
};

// Walks the arguments once and gives nothing back when one can't be used: an unknown option, an
// option whose value is missing, or a second plain word after the output path. An option that
// needs a value fails its own branch when it comes last, falls through to the end of the chain and
// is refused there. The numbers go through atoi and atof, which turn text that isn't a number into
// 0.
std::optional<Arguments> Parse(int argc, char** argv) {
    Arguments a;
    // Every core by default: the result is the same whatever the number of threads.
    a.options.threads = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // False on the last argument, so no branch reads past the end of argv: with argc 3,
        // "--fine" at index 2 has no value to take.
        const bool hasValue = i + 1 < argc;
        if (arg == "--report" && hasValue)
            a.report = argv[++i];
        else if (arg == "--length" && hasValue)
            a.options.discriminant.outputs = std::atoi(argv[++i]);
        else if (arg == "--units" && hasValue)
            a.options.unitsPerDeviation = std::atof(argv[++i]);
        else if (arg == "--fine" && hasValue)
            a.options.fine.limit = std::atoi(argv[++i]);
        else if (arg == "--medoid")
            a.options.fine.startAtMedoid = true;
        else if (arg == "--covered" && hasValue)
            a.options.fine.covered = std::atoi(argv[++i]);
        else if (arg == "--ridge" && hasValue)
            a.options.discriminant.regularisation = std::atof(argv[++i]);
        else if (arg == "--orders" && hasValue) {
            // Only the three words below are accepted; any other refuses the whole command line
            // rather than falling back to a default.
            const std::string_view keep = argv[++i];
            using Keep = dictgen::OtherOrderSource::Keep;
            if (keep == "none")
                a.options.otherOrders.keep = Keep::None;
            else if (keep == "matched")
                a.options.otherOrders.keep = Keep::OurShapes;
            else if (keep == "all")
                a.options.otherOrders.keep = Keep::All;
            else
                return std::nullopt;
        } else if (arg == "--crossing-rule")
            a.options.otherOrders.crossingRule = true;
        else if (arg == "--same-stroke" && hasValue)
            a.options.otherOrders.order.sameStroke = std::atof(argv[++i]);
        else if (arg == "--threads" && hasValue)
            a.options.threads = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--noise" && hasValue)
            a.options.variants.pointNoise = std::atof(argv[++i]);
        else if (arg == "--spacing" && i + 2 < argc) {
            // Both values are known to exist here, since the branch asks for i + 2 < argc. They
            // are read as two statements because each moves i on, which fixes the order as
            // minimum, then maximum.
            a.options.variants.minSpacing = std::atof(argv[++i]);
            a.options.variants.maxSpacing = std::atof(argv[++i]);
        } else if (arg == "--variants" && i + 2 < argc) {
            // The affine count comes first and the cursive count second, read in separate
            // statements for the same reason.
            a.options.variants.affineVariants = std::atoi(argv[++i]);
            a.options.variants.cursiveVariants = std::atoi(argv[++i]);
        } else if (!arg.starts_with("--") && a.output.empty())
            a.output = arg;
        else
            return std::nullopt;
    }
    // Checked after the loop because the options may come in any order and the defaults must pass
    // too. A length, units or fine value that wasn't a number has become 0 by now and is refused
    // here.
    const int length = a.options.discriminant.outputs;
    if (a.output.empty() || length < 1 || length > 255 || a.options.unitsPerDeviation <= 0 || a.options.fine.limit < 1)
        return std::nullopt;
    return a;
}

// Returns false when the temporary file can't be written or can't be renamed. The target keeps its
// old content until the rename, so a reader of that path doesn't meet a partly written file.
bool WriteFile(const std::filesystem::path& path, const void* data, std::size_t size) {
    // Written beside the target and renamed, so a broken run never leaves a half dictionary.
    const std::filesystem::path temp = path.string() + ".part";
    {
        // The inner block ends the stream's life before the rename, so its buffer is flushed and
        // the file closed by the time the target name points to it.
        std::ofstream out(temp, std::ios::binary);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) return false;
    }
    std::error_code error;
    // The overload with an error code reports a failed rename through the return value instead of
    // throwing.
    std::filesystem::rename(temp, path, error);
    return !error;
}

} // namespace

// Exits with 2 for a command line Parse refuses, 1 when the data can't be used or a file can't be
// written, and 0 otherwise. Messages and the closing summary go to stderr.
int main(int argc, char** argv) {
    const auto args = Parse(argc, argv);
    if (!args) {
        std::fprintf(stderr, "usage: scribo_dictgen OUTPUT [--report FILE] [--length L] [--units U] [--fine N] "
                             "[--ridge R] [--threads N] [--orders none|matched|all] [--same-stroke D] "
                             "[--crossing-rule] [--noise N] [--spacing MIN MAX] [--variants AFFINE CURSIVE]\n");
        return 2;
    }
    try {
        const auto t0 = std::chrono::steady_clock::now();
        const auto paths = dictdata::DataPaths::Default();
        const auto strokes = dictdata::StrokeLibrary::Load(paths);
        const auto table = dictdata::BuildClassTable(paths, strokes);
        const auto secondStrokes = dictdata::KanjiVgStrokes::Load(paths.secondStrokes);
        std::fprintf(stderr, "scribo_dictgen: %zu characters in the second stroke source\n", secondStrokes.Size());
        auto options = args->options;
        // Parse can choose only which orders to keep; the source itself exists once the data is
        // loaded. The options hold a plain pointer, so secondStrokes must stay alive until
        // CompileDictionary returns. The copy is needed because args is const.
        options.otherOrders.strokes = &secondStrokes;
        const dictgen::CompiledDictionary compiled = dictgen::CompileDictionary(table, strokes, options);
        const std::vector<std::uint8_t> image = glyphex::WriteDictionary(compiled.content);
        if (!WriteFile(args->output, image.data(), image.size())) {
            std::fprintf(stderr, "scribo_dictgen: cannot write %s\n", args->output.c_str());
            return 1;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // The size of the image is known only after WriteDictionary, so its line is added to the
        // compiler's own text here. BuiltDictionaryTest looks it up under the key "bytes".
        std::string report = compiled.report.ToText() + "bytes " + std::to_string(image.size()) + '\n';
        if (!args->report.empty()) {
            // The dictionary is already in place at this point, so a failure here exits with 1 but
            // leaves the new dictionary behind.
            if (!WriteFile(args->report, report.data(), report.size())) {
                std::fprintf(stderr, "scribo_dictgen: cannot write %s\n", args->report.c_str());
                return 1;
            }
        }
        // The time taken is printed but kept out of the report file, which therefore doesn't vary
        // with the speed of the machine.
        std::fprintf(stderr, "%sseconds %.1f\n", report.c_str(), seconds);
        return 0;
    } catch (const Exception& e) {
        std::fprintf(stderr, "scribo_dictgen: %s\n", e.what());
        return 1;
    }
}
