/*
 * Measures a TDataBuffer with Google Benchmark on one fixed group of ten handwritten characters.
 * One benchmark writes, finishes and reads the group repeatedly and reports heap allocations,
 * taken as differences of the global counter; the other times Finish alone. Both share strokes
 * that are read and laid out once, and each keeps a single buffer across its iterations.
 */
#include "CountingNew.h"

#include "ink/InkLines.h"
#include "recog/SampleLayout.h"
#include "recog/TDataBuffer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace scribo;

namespace {

// Ten characters that the cut separates as written, in rows of 170-unit cells (six to a row).
const std::vector<std::string> kLabels{"明", "天", "中", "国", "人", "林", "好", "八", "上", "下"};
constexpr int kCell = 170;
constexpr int kStep = 6;

// The static initialiser runs on the first call only, so later runs get the same strokes without
// file access. An unreadable sample file ends the program.
const std::vector<PlacedStroke>& TenCharacterGroup() {
    static const std::vector<PlacedStroke> strokes = [] {
        static const auto all = ReadInkLines(SCRIBO_SOURCE_DIR "/data/samples/tomoe-ja.ink.tsv");
        if (!all) {
            std::fprintf(stderr, "bench_databuffer: cannot read the sample file\n");
            std::exit(1);
        }
        std::vector<const InkSample*> samples;
        for (const std::string& label : kLabels) {
            const auto found =
                std::find_if(all->begin(), all->end(), [&](const InkSample& s) { return s.Label == label; });
            samples.push_back(&*found);
        }
        return LayOutSideBySide(samples, kCell, kStep, {0, 100});
    }();
    return strokes;
}

int PointCount(const std::vector<PlacedStroke>& strokes) {
    int count = 0;
    for (const PlacedStroke& stroke : strokes) {
        count += static_cast<int>(stroke.Points.size());
    }
    return count;
}

// Everything the handwriting receiver does with one group: take its points, finish it, and read
// every character's point array.
void RecogniseGroup(TDataBuffer& buffer, const std::vector<PlacedStroke>& strokes) {
    WriteStrokes(buffer, strokes);
    buffer.Finish();
    for (int i = 0; i < buffer.CharacterCount(); ++i) {
        // Keeps the compiler from dropping the result, which nothing else uses.
        benchmark::DoNotOptimize(buffer.CharacterPoints(i));
    }
}

void BM_SteadyWriting(benchmark::State& state) {
    const std::vector<PlacedStroke>& strokes = TenCharacterGroup();
    TDataBuffer buffer;
    // Taken after the strokes and the buffer exist, so loading the samples and constructing the
    // buffer stay out of the first group's count.
    const std::uint64_t start = bench::AllocationCount();
    RecogniseGroup(buffer, strokes); // the first group sizes the buffers
    state.counters["allocs_first_group"] = static_cast<double>(bench::AllocationCount() - start);
    // Counted around our own work only: the benchmark library allocates when its loop starts.
    std::uint64_t counted = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount();
        RecogniseGroup(buffer, strokes);
        counted += bench::AllocationCount() - before;
    }
    const auto allocations = static_cast<double>(counted);
    // An average can hide a rare allocation: 5 over 1000 iterations shows as 0.005, so the plain
    // total is reported beside it.
    state.counters["allocs_per_group"] = allocations / static_cast<double>(state.iterations());
    state.counters["allocs_total"] = allocations;
    state.counters["points_per_group"] = PointCount(strokes);
    state.counters["characters"] = buffer.CharacterCount();
}
BENCHMARK(BM_SteadyWriting);

void BM_FinishTenCharacters(benchmark::State& state) {
    const std::vector<PlacedStroke>& strokes = TenCharacterGroup();
    TDataBuffer buffer;
    for (auto _ : state) {
        WriteStrokes(buffer, strokes);
        // The clock starts after the strokes are written, as Finish needs a filled buffer but
        // filling it is not what is measured.
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(buffer.Finish());
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["strokes"] = static_cast<double>(strokes.size());
    state.counters["characters"] = buffer.CharacterCount();
}
// Manual time makes the library use the seconds passed to SetIterationTime; otherwise WriteStrokes
// would be timed as well.
BENCHMARK(BM_FinishTenCharacters)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
