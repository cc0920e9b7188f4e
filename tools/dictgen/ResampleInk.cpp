// scribo_resample_ink IN OUT: the samples of an ink-lines file resampled densely with a little
// noise, the way a tablet reports them; deterministic (each sample seeded by its line number).
#include <cstdio>
#include <fstream>

#include "tools/dictdata/InkLines.h"
#include "tools/dictgen/InkResampler.h"

int main(int argc, char** argv) {
    using namespace scribo;
    if (argc != 3) {
        std::fprintf(stderr, "usage: scribo_resample_ink IN OUT\n");
        return 2;
    }
    const auto file = dictdata::ReadInkFile(argv[1]);
    if (!file) {
        std::fprintf(stderr, "scribo_resample_ink: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ofstream out(argv[2]);
    out << "# " << argv[1] << ", resampled densely with noise by scribo_resample_ink\n";
    std::uint64_t seed = 1;
    for (auto sample : file->samples) {
        sample.strokes = dictgen::ResampleInk(sample.strokes, seed++);
        out << dictdata::FormatInkLine(sample) << '\n';
    }
    if (!out) {
        std::fprintf(stderr, "scribo_resample_ink: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
