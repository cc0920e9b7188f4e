// scribo_resample_ink IN OUT [--join P]: the samples of an ink-lines file resampled densely with a
// little noise, the way a tablet reports them; with --join, each pen lift is also written through
// with chance P. Deterministic: each sample is seeded by its position in the file.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "tools/dictdata/InkLines.h"
#include "tools/dictgen/InkResampler.h"

int main(int argc, char** argv) {
    using namespace scribo;
    dictgen::ResampleOptions options;
    if (argc == 5 && std::string_view(argv[3]) == "--join") {
        options.joinProbability = std::atof(argv[4]);
    } else if (argc != 3) {
        std::fprintf(stderr, "usage: scribo_resample_ink IN OUT [--join P]\n");
        return 2;
    }
    const auto file = dictdata::ReadInkFile(argv[1]);
    if (!file) {
        std::fprintf(stderr, "scribo_resample_ink: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ofstream out(argv[2]);
    out << "# " << argv[1] << ", resampled densely with noise by scribo_resample_ink";
    if (options.joinProbability > 0) out << ", pen lifts joined with chance " << options.joinProbability;
    out << '\n';
    std::uint64_t seed = 1;
    for (auto sample : file->samples) {
        sample.strokes = dictgen::ResampleInk(sample.strokes, seed++, options);
        out << dictdata::FormatInkLine(sample) << '\n';
    }
    if (!out) {
        std::fprintf(stderr, "scribo_resample_ink: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
