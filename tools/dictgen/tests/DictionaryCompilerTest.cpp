#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cstdlib>

#include "engine/DictionaryWriter.h"
#include "tools/dictgen/DictionaryCompiler.h"
#include "tools/dictgen/QuantizedProjection.h"

namespace {

using namespace scribo;

TEST(DictionaryCompiler, SameInputsGiveTheSameBytesWithOneThreadOrTwo) {
    const auto strokes = dictdata::StrokeLibrary::Load(dictdata::DataPaths::Default());
    const auto second = dictdata::KanjiVgStrokes::Load(dictdata::DataPaths::Default().secondStrokes);
    auto table = dictdata::BuildClassTable(dictdata::DataPaths::Default(), strokes);
    // A few dozen classes of every group keep the test short; the rest get no templates. 田 and 必
    // are written in another order by the second source (the middle vertical of 田 before the
    // middle horizontal, the slash of 必 before its hook).
    for (std::size_t k = 0; k < table.size(); ++k)
        table[k].hasStrokes =
            table[k].hasStrokes && (k < 12 || k % 400 == 0 || table[k].unicode == U'田' || table[k].unicode == U'必');
    dictgen::CompilerOptions options;
    options.otherOrders.strokes = &second;
    options.discriminant.outputs = 24;
    options.threads = 1;
    const auto one = dictgen::CompileDictionary(table, strokes, options);
    options.threads = 2;
    const auto two = dictgen::CompileDictionary(table, strokes, options);
    EXPECT_GT(one.report.classes, 30);
    EXPECT_GE(one.report.otherOrderTemplates, 2);
    EXPECT_EQ(glyphex::WriteDictionary(one.content), glyphex::WriteDictionary(two.content));
}

TEST(QuantizedProjection, UsesTheInt16RangeUnlessTheEngineSumCouldOverflow) {
    dictgen::Discriminant d;
    d.directions = Eigen::MatrixXd{{0.5, -0.25, 0.0}, {0.1, 0.2, -0.05}};
    struct Case {
        std::int64_t maxFeatureSum;
        std::int32_t divisor;
    };
    // units 4: largest element 2.0, so 16383 fits int16; 2^31 / (2 * 16383) ~ 65538 features fit.
    for (const Case c : {Case{1000, 16383}, Case{200000, 5368}}) {
        const auto q = dictgen::Quantize(d, 4.0, c.maxFeatureSum);
        EXPECT_EQ(q.divisor, c.divisor) << c.maxFeatureSum;
        ASSERT_EQ(q.matrix.size(), 6u);
        EXPECT_EQ(q.outputs, 2);
        EXPECT_EQ(q.features, 3);
        // p = row . F / divisor stays about 4 x direction . F.
        EXPECT_NEAR(q.matrix[1] / static_cast<double>(q.divisor), -1.0, 1e-3);
        EXPECT_NEAR(q.matrix[4] / static_cast<double>(q.divisor), 0.8, 1e-3);
        std::int64_t widest = 0;
        for (std::int16_t m : q.matrix) widest = std::max<std::int64_t>(widest, std::abs(m));
        EXPECT_LE(widest * c.maxFeatureSum, std::int64_t{2147483647});
    }
}

} // namespace
