// Writes lines of the development set's samples through Scribo's whole receiver tree, as a hand
// writes them on a tablet: the ink becomes tablet reports at the tablet's rate (a report every 5
// to 10 ms, whatever the pen's speed), the pad controller decodes them, the main form maps them,
// the handwriting receiver gathers them until the pen-up pause, cuts, recognises, fixes up and
// hands the text to the sender. The typed text is aligned with the written one.
//   bench_program_lines INK_FILE [--lines N] [--seed S] [--layouts sim,pad,small,...] [--show N]
//                                [--range R] [--pool-range R] [--labels CHARS] [--no-line-fix]
// Only samples the engine alone reads right (first candidate, written large on their own) are
// written, so that every miss is the program's, not the engine's. --labels writes only these
// characters instead, each whether the engine reads it alone or not: l, I and 1, or o, O and 0,
// are one shape to the engine, and only the line tells them apart. --no-line-fix leaves out the
// fix-up of letters and digits against the line, to measure against.
//
// The layouts (sizes assume the writing area, 1024 units a side, is about 100 mm across):
//   single  one character at a time with a pause after each, 6-25 mm high
//   sim     the tablet simulator's "line": 4-6 characters in equal cells across the area
//   pad     the writing pad: 2-4 characters side by side on the square pad, mouse resolution
//   small / medium / large   free lines 6-10 / 10-16 / 16-25 mm high, gaps from touching to
//           wide, size jitter, wide characters, baseline drift and slant
//   seg     the lines of the segmentation benchmark (bench/segmentation: 130-260 units, no
//           touching neighbours, 15 % close at 0.15-0.4), as far as they fit the area
#include "recog/SampleLayout.h"
#include "bench/segmentation/CutTuning.h"
#include "bench/segmentation/Draw.h"
#include "testing/ScriboRig.h"

#include "platform/Gbk.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using namespace scribo;
using bench::Draw;
using testing::ScriboRig;

namespace {

constexpr double kUnitsPerMm = 10.24;    // the writing area taken as 100 mm across
constexpr double kSampleFrame = 1000;    // the sample files draw in 0..1000
constexpr int kTop = 130, kBottom = 820; // the free writing field of the rig's layout (M)

struct WrittenLine {
    std::string Text;
    std::vector<PlacedStroke> Strokes; // Sample: the character's place in the line
    HandPace Pace;
};

struct Layout {
    std::string Name;
    double MinMm = 0, MaxMm = 0;
    double TouchChance = 0.15; // a neighbour touching or nearly (gap 0-0.12 of the size)
    double CloseChance = 0.20; // a close one (0.12-0.4, for "seg" 0.15-0.4)
};

// Free lines: samples keep their place in the sample frame (a small character stays small), gaps
// from touching to wide, a quarter drawn out sideways, drift and slant; the line ends at the
// area's right edge.
WrittenLine FreeLine(const std::vector<const InkSample*>& pool, const Layout& layout, Draw& draw) {
    WrittenLine line;
    const double size = draw.Uniform(layout.MinMm, layout.MaxMm) * kUnitsPerMm;
    const double slant = std::tan(draw.Uniform(-10, 10) * std::numbers::pi / 180);
    const double baseline = draw.Uniform(kTop + 0.7 * size, kBottom - 0.7 * size);
    const int wanted = 3 + static_cast<int>(draw.Below(6));
    double right = 20, drift = 0;
    for (int c = 0; c < wanted; ++c) {
        const InkSample& sample = *draw.Pick(pool);
        const double scale = size * draw.Uniform(0.85, 1.15) / kSampleFrame;
        const double wide = draw.Chance(0.25) ? draw.Uniform(1.1, 1.4) : 1.0;
        const double roll = draw.Uniform(0, 1);
        const double closeFrom = layout.TouchChance > 0 ? 0.12 : 0.15;
        const double gap = size * (roll < layout.TouchChance                        ? draw.Uniform(0.0, 0.12)
                                   : roll < layout.TouchChance + layout.CloseChance ? draw.Uniform(closeFrom, 0.4)
                                                                                    : draw.Uniform(0.4, 1.0));
        drift = std::clamp(drift + draw.Uniform(-0.06, 0.06) * size, -0.15 * size, 0.15 * size);
        std::vector<std::vector<std::pair<double, double>>> placed;
        double left = 1e9, newRight = -1e9;
        for (const InkStroke& stroke : sample.Strokes) {
            std::vector<std::pair<double, double>> path;
            for (const InkPoint& p : stroke) {
                const double y = baseline + drift + (p.Y - kSampleFrame / 2) * scale;
                const double x = (kSampleFrame / 2 + (p.X - kSampleFrame / 2) * wide) * scale - (y - baseline) * slant;
                path.emplace_back(x, y);
                left = std::min(left, x);
                newRight = std::max(newRight, x);
            }
            placed.push_back(std::move(path));
        }
        const double shift = (c == 0 ? right : right + gap) - left;
        if (newRight + shift > 1010) break;
        for (const auto& path : placed) {
            InkStroke stroke;
            for (auto [x, y] : path)
                stroke.push_back({std::max(1, static_cast<int>(std::lround(x + shift))),
                                  std::max(1, static_cast<int>(std::lround(y)))});
            line.Strokes.push_back({c, std::move(stroke)});
        }
        line.Text += sample.Label;
        right = newRight + shift;
    }
    return line;
}

WrittenLine MakeLine(const std::vector<const InkSample*>& pool, const Layout& layout, std::uint64_t seed) {
    Draw draw(seed);
    WrittenLine line;
    if (layout.Name == "sim" || layout.Name == "pad") {
        const bool pad = layout.Name == "pad";
        const int n = pad ? 2 + static_cast<int>(draw.Below(3)) : 4 + static_cast<int>(draw.Below(3));
        std::vector<const InkSample*> samples;
        for (int i = 0; i < n; ++i) samples.push_back(draw.Pick(pool));
        const int cell = pad ? static_cast<int>(draw.Uniform(220, 1000.0 / n)) : std::min(300, 1024 / n);
        line.Strokes = LayOutSideBySide(samples, cell, 6, {pad ? 10 : 0, (1024 - cell) / 2}, 1024);
        if (pad) {
            // The pad's window is about 340 pixels a side: the pointer moves in steps of 3 units.
            for (auto& stroke : line.Strokes)
                for (InkPoint& p : stroke.Points) {
                    p.X = std::max(1, static_cast<int>(std::lround(std::lround(p.X * 340.0 / 1024) * 1024 / 340.0)));
                    p.Y = std::max(1, static_cast<int>(std::lround(std::lround(p.Y * 340.0 / 1024) * 1024 / 340.0)));
                }
        }
        for (const InkSample* s : samples) line.Text += s->Label;
    } else if (layout.Name == "single") {
        const InkSample& sample = *draw.Pick(pool);
        const double size = draw.Uniform(6, 25) * kUnitsPerMm;
        const double left = draw.Uniform(20, 1000 - size), top = draw.Uniform(kTop, kBottom - size);
        for (const InkStroke& stroke : sample.Strokes) {
            InkStroke placed;
            for (const InkPoint& p : stroke)
                placed.push_back({std::max(1, static_cast<int>(std::lround(left + p.X * size / kSampleFrame))),
                                  std::max(1, static_cast<int>(std::lround(top + p.Y * size / kSampleFrame)))});
            line.Strokes.push_back({0, std::move(placed)});
        }
        line.Text = sample.Label;
    } else {
        line = FreeLine(pool, layout, draw);
    }
    // A hand: a few character heights a second, strokes and characters apart by human pauses, the
    // tablet at one of its rates.
    double height = 0;
    for (const auto& s : line.Strokes) {
        auto [lo, hi] =
            std::minmax_element(s.Points.begin(), s.Points.end(), [](InkPoint a, InkPoint b) { return a.Y < b.Y; });
        height = std::max(height, static_cast<double>(hi->Y - lo->Y));
    }
    static const std::vector<int> rates{100, 125, 200};
    line.Pace.ReportsPerSecond = draw.Pick(rates);
    line.Pace.UnitsPerSecond = std::max(150.0, height * draw.Uniform(3, 6));
    line.Pace.MinStrokeMs = static_cast<int>(draw.Uniform(80, 150));
    line.Pace.StrokeGapMs = static_cast<int>(draw.Uniform(80, 220));
    line.Pace.CharacterGapMs = static_cast<int>(draw.Uniform(150, 380));
    return line;
}

// Full-width digits, letters and marks read as their ASCII forms: which width is typed follows
// the user's settings, not the reading.
std::u32string Folded(std::u32string text) {
    for (char32_t& c : text)
        if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFEE0;
    return text;
}

// Levenshtein alignment of typed against written: matched characters and the extra ones.
struct Alignment {
    int Right = 0, Extra = 0;
};
Alignment Align(const std::u32string& written, const std::u32string& typed) {
    const std::size_t n = written.size(), m = typed.size();
    std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1, 0));
    for (std::size_t i = 0; i <= n; ++i) d[i][0] = static_cast<int>(i);
    for (std::size_t j = 0; j <= m; ++j) d[0][j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= n; ++i)
        for (std::size_t j = 1; j <= m; ++j)
            d[i][j] = std::min(
                {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (written[i - 1] == typed[j - 1] ? 0 : 1)});
    Alignment a;
    std::size_t i = n, j = m;
    while (i > 0 || j > 0) {
        if (i > 0 && j > 0 && d[i][j] == d[i - 1][j - 1] + (written[i - 1] == typed[j - 1] ? 0 : 1)) {
            a.Right += written[i - 1] == typed[j - 1] ? 1 : 0;
            --i, --j;
        } else if (j > 0 && d[i][j] == d[i][j - 1] + 1) {
            ++a.Extra, --j;
        } else {
            --i;
        }
    }
    return a;
}

struct Tally {
    int lines = 0, exactLines = 0, characters = 0, right = 0, extra = 0, merged = 0, split = 0, typedCount = 0;
    int strokes = 0, lostStrokes = 0, alone = 0, asked = 0;
    std::vector<double> ms;

    void Print(const std::string& name) const {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0;
        for (double v : sorted) sum += v;
        const auto share = [&](int k, int of) { return 100.0 * k / std::max(1, of); };
        std::printf("| %s | %d | %d | %.1f | %.1f | %.1f | %.1f | %.1f | %.2f | %.1f | %.2f | %.2f | %.1f |\n",
                    name.c_str(), lines, characters, share(alone, characters), share(right, characters),
                    share(exactLines, lines), share(merged, characters), share(split, characters),
                    share(extra, characters), share(lostStrokes, strokes),
                    sum / static_cast<double>(std::max<std::size_t>(1, sorted.size())),
                    sorted.empty() ? 0.0 : sorted[sorted.size() / 2], static_cast<double>(asked) / std::max(1, lines));
    }
};

// The recogniser's cut of the line, matched back to the written characters by where each stroke
// the program kept begins: per character, shared with another (merged) or spread (split).
void CountCut(TDataBuffer& buffer, const WrittenLine& line, Tally& tally) {
    const int count = line.Strokes.empty() ? 0 : line.Strokes.back().Sample + 1;
    const auto owner = [&](TPenPoint first) {
        int best = 0;
        double bestDistance = 1e18;
        for (const auto& s : line.Strokes) {
            const double d = std::hypot(s.Points.front().X - first.X, s.Points.front().Y - first.Y);
            if (d < bestDistance) bestDistance = d, best = s.Sample;
        }
        return best;
    };
    std::vector<int> pieces(static_cast<std::size_t>(count), 0);
    std::vector<bool> mixed(static_cast<std::size_t>(count), false);
    const TCharacterBuffer& records = buffer.CharacterBuffer();
    for (int r = 0; r < records.Count(); ++r) {
        const TCharRecord record = records.GetCharacter(r);
        std::map<int, bool> owners;
        for (int s = record.FirstStroke; s <= record.LastStroke; ++s) {
            const auto first =
                TPenPoint::FromPacked(buffer.PointBuffer().GetPoint(buffer.StrokeBuffer().GetStroke(s).FirstPoint));
            owners[owner(first)] = true;
        }
        for (const auto& [c, _] : owners) {
            ++pieces[static_cast<std::size_t>(c)];
            if (owners.size() > 1) mixed[static_cast<std::size_t>(c)] = true;
        }
    }
    for (int c = 0; c < count; ++c) {
        tally.merged += mixed[static_cast<std::size_t>(c)] ? 1 : 0;
        tally.split += pieces[static_cast<std::size_t>(c)] > 1 ? 1 : 0;
    }
    tally.strokes += static_cast<int>(line.Strokes.size());
    tally.lostStrokes += std::max(0, static_cast<int>(line.Strokes.size()) - buffer.StrokeBuffer().Count());
}

// The first candidate of the engine for the strokes on their own, as UTF-8.
std::string ReadStrokes(TRecog& recog, const std::vector<PlacedStroke>& strokes, int sample) {
    std::vector<std::int16_t> points;
    for (const PlacedStroke& stroke : strokes) {
        if (sample >= 0 && stroke.Sample != sample) continue;
        for (const InkPoint& p : stroke.Points)
            points.insert(points.end(), {static_cast<std::int16_t>(p.X), static_cast<std::int16_t>(p.Y)});
        points.insert(points.end(), {-1, 0});
    }
    points.insert(points.end(), {-1, -1});
    const std::string candidates = recog.Recognize(points.data());
    if (candidates.empty()) return {};
    const std::size_t first = static_cast<unsigned char>(candidates[0]) >= 0x80 ? 2 : 1;
    std::string utf8;
    for (char32_t c : Folded(platform::DecodeUtf8(platform::GbkToUtf8(candidates.substr(0, first)))))
        platform::AppendUtf8(utf8, c);
    return utf8;
}

// The first candidate of the engine for the sample written large on its own.
std::string ReadAlone(TRecog& recog, const InkSample& sample) {
    const std::vector<const InkSample*> one{&sample};
    return ReadStrokes(recog, LayOutSideBySide(one, 400, 4, {100, 200}, 1024), -1);
}

// How many of the line's characters the engine reads right on their own, as placed in the line:
// what a perfect cut would type.
int ReadRightAlone(TRecog& recog, const WrittenLine& line) {
    const std::u32string written = Folded(platform::DecodeUtf8(line.Text));
    int right = 0;
    for (std::size_t c = 0; c < written.size(); ++c) {
        const std::u32string read = Folded(platform::DecodeUtf8(ReadStrokes(recog, line.Strokes, static_cast<int>(c))));
        right += read.size() == 1 && read[0] == written[c] ? 1 : 0;
    }
    return right;
}

} // namespace

int main(int argc, char** argv) {
    std::string inkFile, layoutList = "single,sim,pad,small,medium,large,seg", labels;
    bool lineFix = true;
    int lines = 200, show = 0, range = -1, poolRange = -1;
    std::uint64_t seed = 1;
    TGuidedCut tuning;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--lines" && i + 1 < argc)
            lines = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--seed" && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "--layouts" && i + 1 < argc)
            layoutList = argv[++i];
        else if (arg == "--show" && i + 1 < argc)
            show = std::atoi(argv[++i]);
        else if (arg == "--range" && i + 1 < argc)
            range = static_cast<int>(std::strtol(argv[++i], nullptr, 0));
        else if (arg == "--pool-range" && i + 1 < argc)
            poolRange = static_cast<int>(std::strtol(argv[++i], nullptr, 0));
        else if (arg == "--labels" && i + 1 < argc)
            labels = argv[++i];
        else if (arg == "--no-line-fix")
            lineFix = false;
        else if (bench::ReadCutTuning(i, argc, argv, tuning))
            continue;
        else if (inkFile.empty() && !arg.starts_with("--"))
            inkFile = arg;
        else
            inkFile.clear(), i = argc;
    }
    if (inkFile.empty()) {
        std::fprintf(stderr,
                     "usage: bench_program_lines INK_FILE [--lines N] [--seed S] [--layouts "
                     "single,sim,pad,small,medium,large,seg] "
                     "[--show N] [--range R] [--pool-range R] [--labels CHARS] [--no-line-fix] %s\n",
                     bench::kCutTuningUsage);
        return 2;
    }
    const auto samples = ReadInkLines(inkFile);
    if (!samples || samples->empty()) {
        std::fprintf(stderr, "bench_program_lines: cannot read %s\n", inkFile.c_str());
        return 1;
    }
    ScriboRig rig;
    if (!rig.Root()) {
        std::fprintf(stderr, "bench_program_lines: the receiver tree did not start\n");
        return 1;
    }
    rig.Plug(testing::RigTablet::Plain);
    TRecogEngine& engine = rig.Root()->RecogReceiver().Engine();
    engine.DataBuffer().TuneGuidedCut(tuning);
    engine.SetLineFix(lineFix);
    // The samples are chosen in the program's own range (or --pool-range), so that another range
    // (--range) is measured on the same lines.
    if (poolRange >= 0) engine.SetRecogRange(poolRange);
    std::vector<const InkSample*> pool;
    const std::u32string wanted = platform::DecodeUtf8(labels);
    for (const InkSample& s : *samples) {
        const std::u32string label = platform::DecodeUtf8(s.Label);
        if (labels.empty() ? ReadAlone(engine.Recog(), s) == s.Label
                           : label.size() == 1 && wanted.find(label[0]) != std::u32string::npos)
            pool.push_back(&s);
    }
    if (range >= 0) engine.SetRecogRange(range);
    std::printf("# %zu of %zu samples read right alone; range 0x%X; pause %d ms\n", pool.size(), samples->size(),
                engine.RecogRange(), engine.RecogInterval());
    std::printf(
        "| layout | lines | characters | alone %% | right %% | lines exact %% | merged %% | split %% | extra %% | "
        "strokes lost %% | mean ms | median ms | asked "
        "|\n|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");

    std::map<std::string, Layout> known{{"single", {"single", 6, 25}},
                                        {"sim", {"sim", 0, 0}},
                                        {"pad", {"pad", 0, 0}},
                                        {"small", {"small", 6, 10}},
                                        {"medium", {"medium", 10, 16}},
                                        {"large", {"large", 16, 25}},
                                        {"seg", {"seg", 130 / kUnitsPerMm, 260 / kUnitsPerMm, 0, 0.15}}};
    Tally all;
    std::stringstream names(layoutList);
    for (std::string name; std::getline(names, name, ',');) {
        if (!known.contains(name)) {
            std::fprintf(stderr, "bench_program_lines: no layout %s\n", name.c_str());
            return 2;
        }
        Tally tally;
        int shown = 0;
        for (int l = 0; l < lines; ++l) {
            const WrittenLine line = MakeLine(pool, known[name], seed * 1'000'003 + static_cast<std::uint64_t>(l));
            if (line.Strokes.empty()) continue;
            rig.ForgetRecords();
            const int period = 1000 / line.Pace.ReportsPerSecond;
            std::int64_t upAt = 0;
            bool touching = false;
            for (const InkPoint& p : PaceByHand(line.Strokes, line.Pace)) {
                const bool away = p.X == 0 && p.Y == 0;
                if (away && touching) upAt = rig.Clock.NowMs();
                touching = !away;
                if (away)
                    rig.PenAway();
                else
                    rig.PenAt(p.X, p.Y);
                rig.Clock.Advance(period);
            }
            // The pause ends: from here to the text handed to the sender is the time per line.
            const std::int64_t due = upAt + engine.RecogInterval() - rig.Clock.NowMs();
            if (due > 1) rig.Clock.Advance(due - 1);
            const auto start = std::chrono::steady_clock::now();
            rig.Clock.Advance(2);
            const auto end = std::chrono::steady_clock::now();
            rig.Clock.Advance(3000); // the sender types at its own pace
            const std::string typed = rig.Keys.Typed;
            const std::u32string written32 = Folded(platform::DecodeUtf8(line.Text)),
                                 typed32 = Folded(platform::DecodeUtf8(typed));
            const Alignment a = Align(written32, typed32);
            ++tally.lines;
            tally.characters += static_cast<int>(written32.size());
            tally.right += a.Right;
            tally.extra += a.Extra;
            tally.exactLines += typed32 == written32 ? 1 : 0;
            tally.ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
            CountCut(engine.DataBuffer(), line, tally);
            tally.asked += engine.DataBuffer().GuidedQuestions();
            tally.alone += ReadRightAlone(engine.Recog(), line);
            if (typed32 != written32 && shown < show) {
                ++shown;
                std::fprintf(stderr, "%s #%d (%d/s): %s -> %s\n", name.c_str(), l, line.Pace.ReportsPerSecond,
                             line.Text.c_str(), typed.c_str());
                TDataBuffer& buffer = engine.DataBuffer();
                for (int r = 0; r < buffer.CharacterBuffer().Count(); ++r) {
                    const TCharRecord record = buffer.CharacterBuffer().GetCharacter(r);
                    const std::string read = engine.Recog().Recognize(buffer.CharacterPoints(r));
                    std::fprintf(stderr, "   strokes %d-%d reads %s\n", record.FirstStroke, record.LastStroke,
                                 platform::GbkToUtf8(read).c_str());
                }
            }
            // The next line starts in a fresh group, as after a real pause.
            rig.Clock.Advance(1000);
        }
        tally.Print(name);
        all.lines += tally.lines, all.characters += tally.characters, all.right += tally.right,
            all.extra += tally.extra, all.alone += tally.alone, all.asked += tally.asked;
        all.exactLines += tally.exactLines, all.merged += tally.merged, all.split += tally.split;
        all.strokes += tally.strokes, all.lostStrokes += tally.lostStrokes;
        all.ms.insert(all.ms.end(), tally.ms.begin(), tally.ms.end());
    }
    all.Print("all");
    return 0;
}
