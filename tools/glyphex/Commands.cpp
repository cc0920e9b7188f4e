/*
 * Runs ink samples through the recognition engine, either printing the candidates for each or
 * scoring them against the samples' labels. Both commands read one sample at a time, turn it into
 * engine ink and call the engine's recognize function. Scoring also opens the dictionary itself to
 * learn which codes can be answered, and keeps two tallies: one for every sample and one for those
 * whose label is answerable. With adaptation on, a user store must be open before the first
 * sample, and corrections are fed back as the run goes on.
 */
#include "tools/glyphex/Commands.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <vector>

#include <stdlib.h>

#include "engine/DictionaryView.h"
#include "engine/FineTemplate.h"
#include "platform/Gbk.h"
#include "tools/glyphex/EngineLibrary.h"
#include "tools/glyphex/SampleReader.h"

namespace scribo::tools {
namespace {

struct Candidates {
    int count = 0;
    std::uint16_t codes[12] = {};
};

// The first GBK byte sits in the low half of the code: 0xA1B0 becomes the bytes B0 A1. A code with
// an empty high half is a single byte, so 0x0041 gives "A".
std::string CodeToUtf8(std::uint16_t code) {
    std::string gbk(1, static_cast<char>(code & 0xFF));
    if (code >> 8) gbk += static_cast<char>(code >> 8);
    return platform::GbkToUtf8(gbk);
}

std::string Join(const Candidates& c) {
    std::string text;
    for (int i = 0; i < c.count; ++i) {
        if (i) text += ' ';
        text += CodeToUtf8(c.codes[i]);
    }
    return text;
}

// The engine code of a one-character UTF-8 label, or nothing when GBK has no such character.
std::optional<std::uint16_t> LabelCode(const std::string& label) {
    const std::string gbk = platform::Utf8ToGbk(label);
    // The second byte of a GBK pair is 0x40 or higher, so a '?' (0x3F) found here is a character
    // of its own and not half of another.
    if (gbk.empty() || gbk.find('?') != std::string::npos || platform::CharCount(gbk) != 1) return std::nullopt;
    const auto b0 = static_cast<unsigned char>(gbk[0]);
    return gbk.size() == 2 ? platform::GbkCode(b0, static_cast<unsigned char>(gbk[1])) : std::uint16_t{b0};
}

std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Codes the dictionary can answer: classes with at least one coarse or fine template.
std::optional<std::set<std::uint16_t>> AnswerableCodes(const std::string& dictionaryPath) {
    const auto image = ReadAll(dictionaryPath);
    if (!image) return std::nullopt;
    const auto dict = glyphex::DictionaryView::Open(*image);
    if (!dict) return std::nullopt;
    std::set<std::uint16_t> classes;
    const int length = dict->Projection().vectorLength;
    for (int g = 0; g < glyphex::kGroupCount; ++g) {
        const glyphex::CoarseGroup group = dict->Group(g);
        // Records are length + 3 bytes apart and start with the class number; the set absorbs
        // classes that are met again among the fine templates.
        for (int t = 0; t < group.count; ++t) classes.insert(glyphex::LoadU16(group.first + t * (length + 3)));
    }
    for (int k = 0; k < glyphex::kClassCount; ++k) {
        if (dict->HasFineTemplates(static_cast<std::uint16_t>(k))) classes.insert(static_cast<std::uint16_t>(k));
    }
    std::set<std::uint16_t> codes;
    for (std::uint16_t k : classes) codes.insert(dict->CodeOf(k));
    return codes;
}

// Every time is kept, not just a sum, because the median needs them all.
struct Tally {
    int samples = 0, top1 = 0, top10 = 0;
    std::vector<double> micros;
    void Add(bool first, bool inTen, double us) {
        ++samples;
        top1 += first;
        top10 += inTen;
        micros.push_back(us);
    }
};

// An empty tally gives "0.00" instead of dividing by zero; 1 of 3 gives "33.33".
std::string Percent(int part, int whole) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", whole ? 100.0 * part / whole : 0.0);
    return text;
}

std::string Micros(std::vector<double> values, bool median) {
    double v = 0;
    if (!values.empty()) {
        if (median) {
            std::sort(values.begin(), values.end());
            const std::size_t n = values.size();
            v = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
        } else {
            for (double x : values) v += x;
            v /= static_cast<double>(values.size());
        }
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

std::string FileStem(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    // The longer suffix has to be tried first: "set.ink.tsv" must become "set", while ".tsv" alone
    // would leave "set.ink".
    for (const char* suffix : {".ink.tsv", ".tsv"}) {
        const std::string s = suffix;
        if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0)
            return name.substr(0, name.size() - s.size());
    }
    return std::filesystem::path(path).stem().string();
}

// A fresh user store in a temporary folder of its own, open in the engine while it lives; the
// folder goes with it, so the tool never touches the user's store.
class TemporaryUserStore {
public:
    explicit TemporaryUserStore(EngineLibrary& engine) : engine_(engine) {
        std::string pattern = (std::filesystem::temp_directory_path() / "glyphex-adapt.XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so the real name is known only after the
        // call. If it fails, folder_ stays empty and the destructor has nothing to remove.
        if (!mkdtemp(pattern.data())) return;
        folder_ = pattern;
        fine_ = folder_ + "/user.fine", coarse_ = folder_ + "/user.coarse", ink_ = folder_ + "/user.ink";
        open_ = engine_.initAdaptation(fine_.c_str(), coarse_.c_str(), ink_.c_str()) == 1;
    }
    ~TemporaryUserStore() {
        // The engine lets go of the store before its folder is deleted. The folder is removed even
        // when the engine refused to open the store, and the error code keeps a failed removal
        // from throwing out of the destructor.
        if (open_) engine_.exitAdaptation(nullptr, nullptr, nullptr);
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }
    TemporaryUserStore(const TemporaryUserStore&) = delete;
    TemporaryUserStore& operator=(const TemporaryUserStore&) = delete;
    bool Open() const { return open_; }

private:
    // Only a reference, so the engine must outlive the store.
    EngineLibrary& engine_;
    std::string folder_, fine_, coarse_, ink_;
    bool open_ = false;
};

// The columns after the subset are the sample count, the two hit rates in percent, then the mean
// and the median time in microseconds.
void PrintResult(std::ostream& out, const std::string& stem, const char* subset, const Tally& t) {
    out << "RESULT\tglyphex\t" << stem << '\t' << subset << '\t' << t.samples << '\t' << Percent(t.top1, t.samples)
        << '\t' << Percent(t.top10, t.samples) << '\t' << Micros(t.micros, false) << '\t' << Micros(t.micros, true)
        << '\n';
}

} // namespace

int RunRecognize(EngineLibrary& engine, std::istream& in, std::ostream& out, std::int32_t range) {
    while (auto sample = ReadInkSample(in)) {
        const std::vector<std::int16_t> ink = ToEngineInk(sample->sample);
        Candidates c;
        c.count = engine.recognize(ink.data(), c.codes, range);
        // A sample without candidates still gives an empty line, so output lines match samples one
        // to one.
        out << Join(c) << '\n';
    }
    return 0;
}

int RunEval(EngineLibrary& engine, const EvalOptions& options, std::ostream& out) {
    const auto answerable = AnswerableCodes(options.dictionaryPath);
    if (!answerable) {
        std::cerr << "glyphex: cannot read the dictionary " << options.dictionaryPath << '\n';
        return 1;
    }
    std::ifstream in(options.inkPath);
    if (!in) {
        std::cerr << "glyphex: cannot open " << options.inkPath << '\n';
        return 1;
    }
    std::ofstream misses;
    if (!options.missesPath.empty()) misses.open(options.missesPath);
    std::optional<TemporaryUserStore> store;
    // A copy, because adaptation adds the user flag to it; the summary prints the range as it was
    // asked for.
    std::int32_t range = options.range;
    if (options.adapt) {
        store.emplace(engine);
        if (!store->Open()) {
            std::cerr << "glyphex: cannot open a temporary user store\n";
            return 1;
        }
        range |= GLYPHEX_RANGE_USER;
    }

    Tally all, inLabels;
    int corrections = 0;
    while (auto sample = ReadInkSample(in)) {
        const std::vector<std::int16_t> ink = ToEngineInk(sample->sample);
        Candidates c;
        // The clock surrounds only the engine call, leaving out reading and converting the sample.
        const auto t0 = std::chrono::steady_clock::now();
        c.count = engine.recognize(ink.data(), c.codes, range);
        const auto t1 = std::chrono::steady_clock::now();
        const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();

        // A label without a GBK code counts as a miss in the full tally and is left out of the
        // answerable one.
        const auto code = LabelCode(sample->sample.Label);
        const bool first = code && c.count > 0 && c.codes[0] == *code;
        const bool inTen = code && std::find(c.codes, c.codes + c.count, *code) != c.codes + c.count;
        all.Add(first, inTen, us);
        if (code && answerable->count(*code)) inLabels.Add(first, inTen, us);
        if (!first && misses.is_open()) misses << "# got: " << Join(c) << '\n' << sample->line << '\n';
        // The user can pick only what the candidate window offers.
        if (store && !first && inTen) {
            // The code is known to exist here, as inTen can't be true without it. The correction
            // comes after the sample has been scored, so it can only affect later samples, and the
            // order of the ink file matters.
            engine.characterAdaptation(*code, ink.data());
            ++corrections;
        }
    }
    const std::string stem = FileStem(options.inkPath);
    out << "samples " << all.samples << ", answerable " << inLabels.samples << ", range 0x" << std::hex << options.range
        << std::dec << '\n';
    if (options.adapt) out << "corrections " << corrections << '\n';
    PrintResult(out, stem, "all", all);
    PrintResult(out, stem, "in-labels", inLabels);
    return 0;
}

} // namespace scribo::tools
