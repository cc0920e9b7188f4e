// Writes lines of real handwriting samples (varied size, spacing, baseline drift and slant, close
// neighbours and wide characters) through TDataBuffer and reports how many characters its cut
// chain separates exactly, how many it merges with a neighbour or splits, and what the cut costs;
// with a dictionary, once with the box rules alone and once with the recognition-guided step.
//   bench_segmentation INK_FILE [--lines N] [--seed S] [--dictionary PC_HSDic.dat]
//                      [--sure-gap G] [--narrow-gap G] [--join-margin M] [--choices N] [--max-width W]
//                      [--close-chance P] [--wide-chance P]
#include "LineWriter.h"
#include "bench/segmentation/CutTuning.h"

#include "recog/TDataBuffer.h"
#include "recog/TEngineJudge.h"
#include "recog/TRecog.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

using namespace scribo;

namespace {

// Simplified and traditional characters, as the input program asks by default.
constexpr std::uint16_t kRange = TRecog::kDefaultRange;

// Running totals over all lines of one run. The three outcome counts are not a partition: a
// character can be both merged and split, so the printed shares may add up to more than 100.
struct Tally {
    int characters = 0, exact = 0, merged = 0, split = 0, lines = 0, questions = 0;
    std::vector<double> micros;

    // Compares the buffer's records with the known owner of each stroke. A record's stroke range,
    // both ends included, indexes the written line directly, so the buffer must hold exactly this
    // line, cut and not yet reset. The line must not be empty, as its last stroke gives the
    // character count.
    void Add(const TDataBuffer& buffer, const std::vector<bench::LineStroke>& line, double us, int asked) {
        const int count = line.back().Character + 1;
        std::vector<int> pieces(static_cast<std::size_t>(count), 0);     // records holding a stroke of each character
        std::vector<bool> mixed(static_cast<std::size_t>(count), false); // shares a record with another character
        const TCharacterBuffer& records = buffer.CharacterBuffer();
        for (int r = 0; r < records.Count(); ++r) {
            const TCharRecord record = records.GetCharacter(r);
            // Used as a set, so a character with several strokes in one record still counts as one
            // piece there.
            std::map<int, bool> owners;
            for (int s = record.FirstStroke; s <= record.LastStroke; ++s)
                owners[line[static_cast<std::size_t>(s)].Character] = true;
            for (const auto& [c, _] : owners) {
                ++pieces[static_cast<std::size_t>(c)];
                if (owners.size() > 1) mixed[static_cast<std::size_t>(c)] = true;
            }
        }
        for (int c = 0; c < count; ++c) {
            const auto k = static_cast<std::size_t>(c);
            // Say one record holds character 0 and half of character 1, and a second record the
            // other half: 0 is merged, 1 is merged and split, and neither is exact. A character
            // that no record covers adds to none of the three, yet stays in the total.
            exact += (pieces[k] == 1 && !mixed[k]) ? 1 : 0;
            merged += mixed[k] ? 1 : 0;
            split += pieces[k] > 1 ? 1 : 0;
        }
        characters += count;
        ++lines;
        questions += asked;
        micros.push_back(us);
    }

    // Sorts the timings in place to reach the median, which for an even number of lines is the
    // upper of the middle two: the third of four. The column order must match the header line that
    // main prints.
    void Print(const char* method) {
        std::sort(micros.begin(), micros.end());
        double sum = 0;
        for (double m : micros) sum += m;
        const auto share = [&](int n) { return 100.0 * n / std::max(1, characters); };
        std::printf("RESULT\t%s\t%d\t%d\t%.2f\t%.2f\t%.2f\t%.1f\t%.1f\t%.2f\n", method, lines, characters, share(exact),
                    share(merged), share(split), sum / static_cast<double>(std::max<std::size_t>(1, micros.size())),
                    micros.empty() ? 0.0 : micros[micros.size() / 2],
                    static_cast<double>(questions) / std::max(1, lines));
    }
};

void WriteLine(TDataBuffer& buffer, const std::vector<bench::LineStroke>& line) {
    for (const auto& stroke : line) {
        for (const InkPoint& p : stroke.Points) buffer.PutPoint(p.X, p.Y);
        buffer.PutPoint(0, 0);
    }
}

// Line l is written from seed + l, so runs with the same arguments see identical ink and their
// rows can be compared. Nearby seeds overlap: 1000 lines from seed 1 and from seed 2 share 999 of
// them.
Tally Run(const bench::LineWriter& writer, int lines, std::uint64_t seed, TDataBuffer& buffer) {
    Tally tally;
    for (int l = 0; l < lines; ++l) {
        const auto line = writer.Line(seed + static_cast<std::uint64_t>(l));
        WriteLine(buffer, line);
        // The clock covers Finish alone; feeding the points stays outside the measured time.
        const auto start = std::chrono::steady_clock::now();
        buffer.Finish();
        const auto end = std::chrono::steady_clock::now();
        // Records and question count have to be read before Reset empties the buffer for the next
        // line.
        tally.Add(buffer, line, std::chrono::duration<double, std::micro>(end - start).count(),
                  buffer.GuidedQuestions());
        buffer.Reset();
    }
    return tally;
}

} // namespace

int main(int argc, char** argv) {
    std::string inkFile, dictionary;
    int lines = 1000;
    std::uint64_t seed = 1;
    TGuidedCut tuning;
    bench::LineStyle style;
    // An unknown option, an option lacking its value or a second file name falls to the last
    // branch, which clears the file name and ends the loop, so the usage text appears and the exit
    // code is 2.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--lines" && i + 1 < argc)
            lines = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--seed" && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "--dictionary" && i + 1 < argc)
            dictionary = argv[++i];
        else if (arg == "--close-chance" && i + 1 < argc)
            style.closeChance = std::atof(argv[++i]);
        else if (arg == "--wide-chance" && i + 1 < argc)
            style.wideChance = std::atof(argv[++i]);
        else if (bench::ReadCutTuning(i, argc, argv, tuning))
            continue;
        else if (inkFile.empty() && !arg.starts_with("--"))
            inkFile = arg;
        else
            inkFile.clear(), i = argc;
    }
    if (inkFile.empty()) {
        std::fprintf(stderr,
                     "usage: bench_segmentation INK_FILE [--lines N] [--seed S] [--dictionary PC_HSDic.dat] "
                     "[--close-chance P] [--wide-chance P] %s\n",
                     bench::kCutTuningUsage);
        return 2;
    }
    const auto samples = ReadInkLines(inkFile);
    // An empty sample list is refused too, because the writer picks samples by a remainder of
    // their count.
    if (!samples || samples->empty()) {
        std::fprintf(stderr, "bench_segmentation: cannot read %s\n", inkFile.c_str());
        return 1;
    }
    const bench::LineWriter writer(*samples, style);
    std::printf("# method lines characters exact%% merged%% split%% mean_us median_us questions_per_line\n");

    TDataBuffer rules;
    // The rules row is printed before the dictionary is opened, so it is there even when the
    // engine fails to start.
    Run(writer, lines, seed, rules).Print("rules");
    if (dictionary.empty()) return 0;

    // A separate buffer keeps the judge and the tuning away from the rules run; the cut options
    // therefore change nothing unless a dictionary is given.
    TDataBuffer guided;
    TEngineJudge judge(guided, kRange);
    if (!judge.Start(dictionary)) {
        std::fprintf(stderr, "bench_segmentation: cannot start the engine with %s\n", dictionary.c_str());
        return 1;
    }
    guided.SetReadingJudge(&judge);
    guided.TuneGuidedCut(tuning);
    Run(writer, lines, seed, guided).Print("rules+guided");
    return 0;
}
