// HSCharRecognize per character on a full-size synthetic dictionary, through the exported C
// function. Besides Google Benchmark's mean, the counters give the median and the share of
// samples whose own class came first (a sanity check that the dictionary is not degenerate).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>

#include "bench/glyphex/SyntheticDictionary.h"
#include "engine/Glyphex.h"

namespace {

using namespace glyphex;

struct Fixture {
    bench::Synthetic dict;
    std::vector<std::vector<std::int16_t>> queries;
    std::vector<std::uint16_t> expected;
    explicit Fixture(int vectorLength) : dict(bench::MakeSynthetic(vectorLength)) {
        test::Lcg rng(99);
        for (int i = 0; i < 400; ++i) {
            const int cls = rng.Range(96, kClassCount - 1); // Chinese classes
            queries.push_back(ToInkArray(bench::Rewrite(dict.prototypes[cls], rng)));
            expected.push_back(test::CodeOfClass(cls));
        }
    }
};

// One dictionary per vector length, built when first asked for and started before every run.
Fixture* FixtureFor(int vectorLength) {
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    auto& f = fixtures[vectorLength];
    if (!f) f = std::make_unique<Fixture>(vectorLength);
    return HSStartCharRecogEngine(f->dict.image.data(), 1) == 1 ? f.get() : nullptr;
}

void BM_Recognize(benchmark::State& state) {
    Fixture* fixture = FixtureFor(static_cast<int>(state.range(1)));
    if (!fixture) {
        state.SkipWithError("the engine does not start with the synthetic dictionary");
        return;
    }
    Fixture& f = *fixture;
    const auto range = static_cast<std::int32_t>(state.range(0));
    std::vector<double> micros;
    std::size_t i = 0, hits = 0;
    std::uint16_t buffer[12];
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const int n = HSCharRecognize(f.queries[i].data(), buffer, range);
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(n);
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        hits += n > 0 && buffer[0] == f.expected[i];
        i = (i + 1) % f.queries.size();
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros.empty() ? 0 : micros[micros.size() / 2];
    state.counters["top1"] = micros.empty() ? 0 : static_cast<double>(hits) / static_cast<double>(micros.size());
}

// Arguments: range (Scribo's default, both Chinese sets; then every group) and vector
// length L (the dictionary compiler chooses it; 64..128 brackets what such projections use).
BENCHMARK(BM_Recognize)
    ->ArgNames({"range", "L"})
    ->ArgsProduct({{GLYPHEX_RANGE_SIMPLIFIED | GLYPHEX_RANGE_TRADITIONAL, GLYPHEX_RANGE_ALL_GROUPS}, {64, 96, 128}})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
