/*
 * Turns stroke skeletons into the labelled samples that the discriminant and the templates are
 * made from. Each class with strokes is expanded into variants, and each variant passes through
 * the engine's own feature and segment code, so training sees what recognition would compute. A
 * class may also receive one template for a different stroke order, taken from a second source or
 * from a crossing rule. Classes are handled in parallel, each with random numbers seeded by its
 * own index.
 */
#include "tools/dictgen/TrainingSet.h"

#include <optional>

#include "tools/dictgen/ParallelFor.h"

namespace scribo::dictgen {

// Empty strokes are dropped here, so the engine ink can have fewer strokes than the input.
glyphex::Ink ToEngineInk(const dictdata::Strokes& strokes) {
    std::vector<std::vector<glyphex::Pair>> pairs;
    for (const auto& stroke : strokes) {
        std::vector<glyphex::Pair> s;
        for (const auto& p : stroke) s.push_back(glyphex::Pair{p.X, p.Y});
        if (!s.empty()) pairs.push_back(std::move(s));
    }
    return glyphex::InkFromStrokes(pairs);
}

namespace {

TrainingClass Train(std::uint16_t cls, int group, const dictdata::Strokes& clean,
                    const dictdata::VariantSynthesiser& synthesiser) {
    TrainingClass out{cls, group, {}, {}, {}, false};
    // The class index seeds the variants, so a class keeps its samples when others change.
    for (const auto& variant : synthesiser.Variants(clean, cls)) {
        const glyphex::Ink ink = ToEngineInk(variant);
        out.features.push_back(glyphex::CoarseFeatures(ink));
        const glyphex::SegmentTable table = glyphex::FineSegments(ink);
        // A variant without segments still adds its features, so the two lists can differ in
        // length and must not be paired by index.
        if (table.count > 0) out.segments.push_back(glyphex::FineTemplateFromSegments(cls, table));
    }
    return out;
}

// A second fine template where the other source writes the class in another order or direction.
// It is made like the first one (the clean writing at tablet density, seeded by the class), so
// it differs from it only in what the order changes.
void AddOtherOrder(TrainingClass& out, const dictdata::Strokes& clean, char32_t unicode,
                   const dictdata::VariantSynthesiser& synthesiser, const OtherOrderSource& other) {
    if (!other.strokes || other.keep == OtherOrderSource::Keep::None) return;
    const dictdata::Strokes* theirs = other.strokes->StrokesOf(unicode);
    std::optional<dictdata::OtherOrder> order;
    if (theirs) order = dictdata::CompareStrokeOrder(clean, *theirs, other.order);
    // Discarding the order here, rather than returning, leaves the class open to the crossing rule
    // below.
    if (order && other.keep == OtherOrderSource::Keep::OurShapes && !order->fromOurShapes) order.reset();
    if (!order && other.crossingRule) {
        // The swapped strokes are derived from the clean writing itself, hence the true for our
        // shapes.
        if (auto swapped = dictdata::CrossingSwapped(clean)) order = dictdata::OtherOrder{true, std::move(*swapped)};
    }
    if (!order) return;
    // A fresh generator, so the result does not depend on how many numbers the variants of the
    // class used.
    dictdata::Random random(out.cls);
    const glyphex::SegmentTable table = glyphex::FineSegments(ToEngineInk(synthesiser.Clean(order->strokes, random)));
    if (table.count == 0) return;
    out.otherOrders.push_back(glyphex::FineTemplateFromSegments(out.cls, table));
    out.otherOrderFromOurShapes = order->fromOurShapes;
}

} // namespace

// Returns the classes in table order, each carrying its row number as its class index.
std::vector<TrainingClass> BuildTrainingSet(const std::vector<dictdata::CharClass>& table,
                                            const dictdata::StrokeLibrary& strokes,
                                            const dictdata::VariantOptions& variants, int threads,
                                            const OtherOrderSource& other) {
    std::vector<std::uint16_t> classes;
    for (std::size_t k = 0; k < table.size(); ++k)
        if (table[k].hasStrokes) classes.push_back(static_cast<std::uint16_t>(k));

    const dictdata::VariantSynthesiser synthesiser(variants);
    // One slot per class, filled by position, keeps the order fixed whichever thread finishes
    // first.
    std::vector<TrainingClass> set(classes.size());
    ParallelFor(classes.size(), threads, [&](std::size_t i) {
        const std::uint16_t k = classes[i];
        const std::optional<dictdata::Strokes> clean = strokes.StrokesOf(table[k].unicode);
        // A row can be marked as having strokes while the library returns none; its slot then
        // stays without features.
        set[i] = clean ? Train(k, static_cast<int>(table[k].group), *clean, synthesiser)
                       : TrainingClass{k, static_cast<int>(table[k].group), {}, {}, {}, false};
        if (clean) AddOtherOrder(set[i], *clean, table[k].unicode, synthesiser, other);
    });
    // Removal waits until all workers are done, since it moves the slots. Later steps divide by
    // the number of samples and rely on no class being empty.
    std::erase_if(set, [](const TrainingClass& c) { return c.features.empty(); });
    return set;
}

} // namespace scribo::dictgen
