// zinnia over an ink-lines file: one line per sample (label, zinnia's best, the rank of the label
// among its ten best or "-", microseconds), then one RESULT line for all samples and one for the
// samples whose label the model can output at all:
//   RESULT <tab> zinnia <tab> <file stem> <tab> <subset> <tab> <n> <tab> <top-1 %> <tab> <top-10 %>
//          <tab> <mean µs> <tab> <median µs>
// With --dense the samples are first resampled to tablet density (a point every 8-15 units) with
// a little noise, as real pen input is, and the stem gets ".dense".
#include "tools/dictdata/InkLines.h"
#include "tools/dictdata/VariantSynthesiser.h"

#include <zinnia.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace scribo::dictdata;

namespace {

struct Outcome {
    bool inLabels = false;
    int rank = 0; // 1..10, 0 when not among the ten best
    double micros = 0;
};

// zinnia scales by the writing area it is told, and its model knows characters that fill most of
// that area, centred: the sample's bounding square with a tenth's margin on each side stands for it.
void Fill(zinnia::Character& character, const InkSample& sample) {
    int minX = 1 << 30, minY = 1 << 30, maxX = -(1 << 30), maxY = -(1 << 30);
    for (const auto& stroke : sample.strokes)
        for (const auto& p : stroke) {
            minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
            minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
        }
    const int side = std::max({maxX - minX, maxY - minY, 1});
    const int margin = side / 10;
    const int size = side + 2 * margin + 1;
    const int offsetX = margin - minX + (side - (maxX - minX)) / 2,
              offsetY = margin - minY + (side - (maxY - minY)) / 2;
    character.clear();
    character.set_width(static_cast<std::size_t>(size));
    character.set_height(static_cast<std::size_t>(size));
    for (std::size_t s = 0; s < sample.strokes.size(); ++s)
        for (const auto& p : sample.strokes[s]) character.add(s, p.X + offsetX, p.Y + offsetY);
}

std::string Stem(const std::filesystem::path& path) {
    std::string name = path.filename().string();
    for (std::string_view suffix : {".ink.tsv", ".tsv"})
        if (name.size() > suffix.size() && name.ends_with(suffix)) return name.substr(0, name.size() - suffix.size());
    return path.stem().string();
}

void PrintResult(const std::string& stem, const char* subset, std::vector<const Outcome*> outcomes) {
    const double n = static_cast<double>(outcomes.size());
    int top1 = 0, top10 = 0;
    double total = 0;
    std::vector<double> times;
    for (const Outcome* o : outcomes) {
        top1 += o->rank == 1 ? 1 : 0;
        top10 += o->rank >= 1 ? 1 : 0;
        total += o->micros;
        times.push_back(o->micros);
    }
    std::sort(times.begin(), times.end());
    const double median = times.empty()      ? 0
                          : times.size() % 2 ? times[times.size() / 2]
                                             : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
    std::printf("RESULT\tzinnia\t%s\t%s\t%zu\t%.1f\t%.1f\t%.0f\t%.0f\n", stem.c_str(), subset, outcomes.size(),
                n > 0 ? 100.0 * top1 / n : 0.0, n > 0 ? 100.0 * top10 / n : 0.0, n > 0 ? total / n : 0.0, median);
}

// Only resampling and point noise: every other kind of variation is switched off.
Strokes Densify(const Strokes& strokes, Random& random) {
    VariantOptions options;
    options.maxShift = 0, options.minScale = options.maxScale = 1, options.maxRotationDegrees = 0;
    options.maxShear = 0, options.minAspect = options.maxAspect = 1, options.slipProbability = 0;
    return VariantSynthesiser(options).Affine(strokes, random);
}

} // namespace

int main(int argc, char** argv) {
    bool quiet = false, dense = false;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--quiet")
            quiet = true;
        else if (arg == "--dense")
            dense = true;
        else
            args.emplace_back(arg);
    }
    const std::filesystem::path inkPath = args.size() > 0 ? args[0] : SCRIBO_DEFAULT_INK;
    const std::string modelPath = args.size() > 1 ? args[1] : SCRIBO_ZINNIA_MODEL;

    auto file = ReadInkFile(inkPath);
    if (!file) {
        std::fprintf(stderr, "scribo_zinnia_bench: cannot read %s\n", inkPath.c_str());
        return 1;
    }
    if (dense) {
        Random random(1);
        for (auto& sample : file->samples) sample.strokes = Densify(sample.strokes, random);
    }
    std::unique_ptr<zinnia::Recognizer> recognizer(zinnia::Recognizer::create());
    if (!recognizer->open(modelPath.c_str())) {
        std::fprintf(stderr, "scribo_zinnia_bench: cannot open the model %s: %s\n", modelPath.c_str(),
                     recognizer->what());
        return 1;
    }
    std::set<std::string> labels;
    for (std::size_t i = 0; i < recognizer->size(); ++i) labels.insert(recognizer->value(i));

    std::unique_ptr<zinnia::Character> character(zinnia::Character::create());
    std::vector<Outcome> outcomes;
    outcomes.reserve(file->samples.size());
    for (const auto& sample : file->samples) {
        Fill(*character, sample);
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<zinnia::Result> result(recognizer->classify(*character, 10));
        const auto stop = std::chrono::steady_clock::now();
        Outcome outcome;
        outcome.inLabels = labels.count(sample.label) != 0;
        outcome.micros = std::chrono::duration<double, std::micro>(stop - start).count();
        for (std::size_t r = 0; result && r < result->size(); ++r)
            if (sample.label == result->value(r)) {
                outcome.rank = static_cast<int>(r) + 1;
                break;
            }
        if (!quiet) {
            const char* best = result && result->size() > 0 ? result->value(0) : "-";
            std::printf("%s\t%s\t%s\t%.0f\n", sample.label.c_str(), best,
                        outcome.rank ? std::to_string(outcome.rank).c_str() : "-", outcome.micros);
        }
        outcomes.push_back(outcome);
    }

    std::vector<const Outcome*> all, inLabels;
    for (const auto& o : outcomes) {
        all.push_back(&o);
        if (o.inLabels) inLabels.push_back(&o);
    }
    const std::string stem = Stem(inkPath) + (dense ? ".dense" : "");
    PrintResult(stem, "all", all);
    PrintResult(stem, "in-labels", inLabels);
    return 0;
}
