/*
 * Builds the content of a recognition dictionary from a class table and a stroke library, with a
 * report of what went in. The steps depend on each other: samples give the discriminant, the
 * discriminant gives the integer matrix, and the coarse templates need that matrix because they
 * are averaged in the projected space. Fine templates come straight from the samples' segments and
 * do not use the projection. The work per class runs in parallel into separate slots, and a serial
 * pass then merges the slots in class order, so the output does not depend on thread timing.
 */
#include "tools/dictgen/DictionaryCompiler.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <sstream>

#include "engine/FeaturePipeline.h"
#include "tools/dictgen/ParallelFor.h"
#include "tools/dictgen/QuantizedProjection.h"
#include "tools/dictgen/TrainingSet.h"

namespace scribo::dictgen {
namespace {

// Phase times on stderr: the build log shows where the dictionary build spends its minutes.
class Stopwatch {
public:
    // Reports the time since the previous lap, or since construction for the first one, so each
    // call must directly follow the phase it names.
    void Lap(const char* what) {
        const auto now = std::chrono::steady_clock::now();
        std::fprintf(stderr, "scribo_dictgen: %s %.1f s\n", what, std::chrono::duration<double>(now - last_).count());
        last_ = now;
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// No ink can give more: 768 scan lines, two stroke runs each, eight direction bits a cell.
constexpr std::int64_t kMaxFeatureSum = 768 * 2 * 8;

// Low byte first, in two's complement: -2 is 0xFFFE and becomes the bytes FE, FF.
std::vector<std::uint8_t> MatrixBytes(const std::vector<std::int16_t>& matrix) {
    std::vector<std::uint8_t> bytes;
    for (std::int16_t m : matrix) {
        bytes.push_back(static_cast<std::uint8_t>(m));
        bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(m) >> 8));
    }
    return bytes;
}

// The result slot of one class, written by a single worker. The two counters are kept per class so
// that the workers share no total.
struct ClassTemplates {
    glyphex::CoarseTemplate coarse;
    std::vector<glyphex::FineTemplate> fine;
    int clamped = 0, components = 0;
};

// The class centre in projected space: the mean of what the engine computes for each sample.
glyphex::CoarseTemplate CoarseTemplateOf(const TrainingClass& c, const glyphex::ProjectionInfo& projection,
                                         int& clamped, int& components) {
    std::vector<double> sum(static_cast<std::size_t>(projection.vectorLength), 0.0);
    for (const auto& f : c.features) {
        const std::vector<std::uint8_t> v = glyphex::CoarseVector(f, projection);
        for (std::size_t j = 0; j < v.size(); ++j) {
            sum[j] += v[j];
            // A byte of 0 or 255 counts as clamped even if the value landed there exactly, since
            // the two cases look the same after the projection.
            clamped += (v[j] == 0 || v[j] == 255) ? 1 : 0;
        }
        components += static_cast<int>(v.size());
    }
    // Rounding happens once, after averaging: samples of 10 and 11 give 10.5 and are stored as 11.
    // The division relies on the training set holding no class without features.
    glyphex::CoarseTemplate t{c.cls, {}};
    for (double s : sum)
        t.vector.push_back(static_cast<std::uint8_t>(std::lround(s / static_cast<double>(c.features.size()))));
    return t;
}

} // namespace

std::string CompileReport::ToText() const {
    std::ostringstream out;
    out << "classes " << classes << "\nfine_templates " << fineTemplates << "\nother_order_templates "
        << otherOrderTemplates << "\nother_order_from_our_shapes " << otherOrderFromOurShapes << "\ndivisor " << divisor
        << "\nvector_length " << vectorLength << "\nclamped_share " << clampedShare << '\n';
    for (int g = 0; g < glyphex::kGroupCount; ++g) out << "coarse_group_" << g << ' ' << coarseTemplates[g] << '\n';
    return out.str();
}

// The set may hold fewer classes than the table, so a position in it is not a class index; each
// entry carries its own index.
CompiledDictionary CompileDictionary(const std::vector<dictdata::CharClass>& table,
                                     const dictdata::StrokeLibrary& strokes, const CompilerOptions& options) {
    Stopwatch watch;
    const std::vector<TrainingClass> set =
        BuildTrainingSet(table, strokes, options.variants, options.threads, options.otherOrders);
    watch.Lap("samples");
    const Discriminant discriminant = FitDiscriminant(set, options.discriminant, options.threads);
    watch.Lap("discriminant");
    const QuantizedProjection q = Quantize(discriminant, options.unitsPerDeviation, kMaxFeatureSum);

    CompiledDictionary out;
    glyphex::DictionaryContent& c = out.content;
    // Every row gets a code, including rows without strokes, because templates refer to classes by
    // their row in the table.
    for (const auto& k : table) c.codes.push_back(k.code);
    c.matrix = q.matrix;
    c.divisor = q.divisor;
    c.vectorLength = q.outputs;
    c.featureCount = q.features;

    // The projection keeps a bare pointer into these bytes, so they must stay alive and unchanged
    // until the templates are done.
    const std::vector<std::uint8_t> matrixBytes = MatrixBytes(q.matrix);
    const glyphex::ProjectionInfo projection{matrixBytes.data(), q.divisor, q.outputs, q.features};
    // Sized before the threads start: growing it later would move slots that others are writing.
    std::vector<ClassTemplates> templates(set.size());
    ParallelFor(set.size(), options.threads, [&](std::size_t i) {
        ClassTemplates& t = templates[i];
        t.coarse = CoarseTemplateOf(set[i], projection, t.clamped, t.components);
        t.fine = SelectFineTemplates(set[i].segments, options.fine);
    });

    watch.Lap("templates");
    double clamped = 0, components = 0;
    for (std::size_t i = 0; i < set.size(); ++i) {
        c.groups[static_cast<std::size_t>(set[i].group)].push_back(templates[i].coarse);
        // A class's own forms come first and its other-order form follows, so the fine templates
        // of one class lie next to each other.
        for (auto& f : templates[i].fine) c.fineTemplates.push_back(std::move(f));
        for (const auto& f : set[i].otherOrders) c.fineTemplates.push_back(f);
        out.report.otherOrderTemplates += static_cast<int>(set[i].otherOrders.size());
        // Counts classes; this equals the number of templates because a class gets at most one
        // other-order template.
        if (!set[i].otherOrders.empty() && set[i].otherOrderFromOurShapes) ++out.report.otherOrderFromOurShapes;
        clamped += templates[i].clamped;
        components += templates[i].components;
    }

    CompileReport& r = out.report;
    r.classes = static_cast<int>(set.size());
    for (int g = 0; g < glyphex::kGroupCount; ++g) r.coarseTemplates[g] = static_cast<int>(c.groups[g].size());
    r.fineTemplates = static_cast<int>(c.fineTemplates.size());
    r.divisor = c.divisor;
    r.vectorLength = c.vectorLength;
    // An empty set has no components, and its share is reported as 0 instead of dividing by zero.
    r.clampedShare = components > 0 ? clamped / components : 0;
    return out;
}

} // namespace scribo::dictgen
