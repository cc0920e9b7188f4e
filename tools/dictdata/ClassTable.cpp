/*
 * Decides which GBK character each class index stands for, an index being simply the position in
 * the finished table. A builder collects entries group by group and refuses a character twice,
 * while the group functions run in a fixed order: ASCII forms, punctuation, simplified,
 * traditional. The later ones look at what the builder already holds, so changing an earlier group
 * can shift indexes and change which characters are left. The public function for installed data
 * gathers word frequencies, OpenCC forms and stroke availability, then hands them to the one that
 * builds.
 */
#include "tools/dictdata/ClassTable.h"

#include "platform/Exception.h"
#include "tools/dictdata/GbkCharset.h"
#include "tools/dictdata/StrokeLibrary.h"
#include "tools/dictdata/TraditionalConverter.h"
#include "tools/dictdata/WordList.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <set>
#include <string>

namespace scribo::dictdata {

namespace {

// Appends classes in index order: Size() is both the count so far and the index the next Add gets.
// It keeps a reference to the inputs, so they must outlive it.
class TableBuilder {
public:
    explicit TableBuilder(const ClassTableInputs& inputs) : inputs_(inputs) {}

    void Add(char32_t c, ClassGroup group) {
        // A bad character stops the build here, because skipping it would move every later class
        // down by one index.
        const auto code = GbkCharset::Instance().CodeOf(c);
        if (!code) throw Exception("class table: character U+" + Hex(c) + " has no GBK code");
        if (!used_.insert(c).second) throw Exception("class table: character U+" + Hex(c) + " listed twice");
        table_.push_back({*code, c, group, inputs_.hasStrokes(c)});
    }
    bool Used(char32_t c) const { return used_.count(c) != 0; }
    int Size() const { return static_cast<int>(table_.size()); }
    double Frequency(char32_t c) const {
        const auto f = inputs_.frequency.find(c);
        return f == inputs_.frequency.end() ? 0.0 : f->second;
    }
    bool HasStrokes(char32_t c) const { return inputs_.hasStrokes(c); }
    // Empties the table, so Size() means nothing afterwards; call it last.
    std::vector<CharClass> Take() { return std::move(table_); }

    static std::string Hex(char32_t c) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%04X", static_cast<unsigned>(c));
        return buffer;
    }

private:
    const ClassTableInputs& inputs_;
    std::vector<CharClass> table_;
    std::set<char32_t> used_;
};

// Seeds are held back from the ordinary lists because AddSimplified places them by index; adding
// one earlier would make the later Add throw.
bool IsSeed(char32_t c) {
    return std::any_of(kSeedClasses.begin(), kSeedClasses.end(), [c](const auto& s) { return s.second == c; });
}

void AddAsciiGroups(TableBuilder& builder) {
    // Full-width forms are used because the table takes double-byte codes alone. The ranges are
    // contiguous, so 'C' is U'Ａ' + 2, Ｃ. The groups fill indexes 0 to 9, 10 to 35 and 36 to 61.
    for (char c = '0'; c <= '9'; ++c) builder.Add(U'０' + static_cast<char32_t>(c - '0'), ClassGroup::Digits);
    for (char c = 'A'; c <= 'Z'; ++c) builder.Add(U'Ａ' + static_cast<char32_t>(c - 'A'), ClassGroup::UpperLetters);
    for (char c = 'a'; c <= 'z'; ++c) builder.Add(U'ａ' + static_cast<char32_t>(c - 'a'), ClassGroup::LowerLetters);
}

// The Chinese punctuation, then the full-width ASCII punctuation, each in GBK code order.
void AddPunctuation(TableBuilder& builder) {
    std::vector<std::pair<std::uint16_t, char32_t>> marks;
    const auto& charset = GbkCharset::Instance();
    for (char32_t c : std::u32string_view(kChinesePunctuation)) marks.emplace_back(*charset.CodeOf(c), c);
    for (const auto& g : charset.Characters()) {
        // Row 0xA3 repeats ASCII in full width; its digits and letters already have classes from
        // AddAsciiGroups, and adding them again would throw.
        const bool fullWidthRow = FirstByte(g.code) == 0xA3;
        const bool alnum = (g.unicode >= U'０' && g.unicode <= U'９') || (g.unicode >= U'Ａ' && g.unicode <= U'Ｚ') ||
                           (g.unicode >= U'ａ' && g.unicode <= U'ｚ');
        if (fullWidthRow && !alnum) marks.emplace_back(g.code, g.unicode);
    }
    std::sort(marks.begin(), marks.end());
    for (const auto& [code, c] : marks) builder.Add(c, ClassGroup::Punctuation);
}

// Characters outside GB2312 that simplified text uses, most frequent first; those with strokes
// before those without, because a class without strokes cannot be recognised.
std::vector<char32_t> FurtherSimplified(const TableBuilder& builder, const std::set<char32_t>& traditional) {
    std::vector<char32_t> chars;
    for (const auto& g : GbkCharset::Instance().Characters()) {
        if (GbkCharset::IsGb2312(g.code) || !IsHan(g.unicode) || IsSeed(g.unicode)) continue;
        if (traditional.count(g.unicode) || builder.Used(g.unicode)) continue;
        chars.push_back(g.unicode);
    }
    // The stable sort leaves ties, such as characters with frequency 0, in GBK byte order, so the
    // same inputs give the same indexes.
    std::stable_sort(chars.begin(), chars.end(), [&](char32_t a, char32_t b) {
        if (builder.HasStrokes(a) != builder.HasStrokes(b)) return builder.HasStrokes(a);
        return builder.Frequency(a) > builder.Frequency(b);
    });
    return chars;
}

// Every traditional form scored by its simplified counterpart's frequency; a second or third
// form of the same character is rarer than the first, so it counts less.
std::vector<std::pair<char32_t, double>> TraditionalByFrequency(const ClassTableInputs& inputs,
                                                                const TableBuilder& builder) {
    std::map<char32_t, double> score;
    if (inputs.traditionalForms) {
        for (const auto& [simplified, forms] : *inputs.traditionalForms) {
            for (std::size_t i = 0; i < forms.size(); ++i) {
                const char32_t t = forms[i];
                if (t == simplified || !IsHan(t) || !GbkCharset::Instance().CodeOf(t)) continue;
                // With a frequency of 900, the first form scores 900, the second 450 and the third
                // 300. A form shared by several simplified characters keeps its highest score, not
                // the sum.
                const double s = builder.Frequency(simplified) / static_cast<double>(i + 1);
                auto& best = score[t];
                best = std::max(best, s);
            }
        }
    }
    std::vector<std::pair<char32_t, double>> ranked(score.begin(), score.end());
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return ranked;
}

// Adds the common group, then fills the rare one by index. The groups before the rare one must
// leave Size() at 7225 or less, the lowest seed index, or that seed would never be placed.
void AddSimplified(TableBuilder& builder, const std::set<char32_t>& traditional) {
    const auto& charset = GbkCharset::Instance();
    for (const auto& g : charset.Characters())
        if (GbkCharset::IsGb2312Level1(g.code) && !IsSeed(g.unicode))
            builder.Add(g.unicode, ClassGroup::SimplifiedCommon);

    std::vector<char32_t> rare;
    for (const auto& g : charset.Characters())
        if (GbkCharset::IsGb2312Level2(g.code) && !IsSeed(g.unicode)) rare.push_back(g.unicode);
    const auto further = FurtherSimplified(builder, traditional);
    rare.insert(rare.end(), further.begin(), further.end());

    // The group runs up to the last seed class, with the seeds in their fixed places.
    const int last = std::max_element(kSeedClasses.begin(), kSeedClasses.end())->first;
    std::size_t next = 0;
    // Each pass adds exactly one class, so index stays equal to builder.Size(). Index 7225 takes
    // 乛, 7226 to 7228 take the next three from rare, and 7229 to 7235 are seeds again. Candidates
    // left over at the end stay out of this group.
    for (int index = builder.Size(); index <= last; ++index) {
        const auto seed =
            std::find_if(kSeedClasses.begin(), kSeedClasses.end(), [index](const auto& s) { return s.first == index; });
        if (seed != kSeedClasses.end()) {
            builder.Add(seed->second, ClassGroup::SimplifiedRare);
        } else {
            if (next >= rare.size()) throw Exception("class table: too few simplified characters");
            builder.Add(rare[next++], ClassGroup::SimplifiedRare);
        }
    }
}

// Starts at index 7236, after the last seed, so 3600 classes remain up to kClassCount. Characters
// already in the simplified groups are passed over.
void AddTraditional(TableBuilder& builder, const ClassTableInputs& inputs) {
    for (const auto& [t, score] : TraditionalByFrequency(inputs, builder)) {
        if (builder.Size() == kClassCount) return;
        if (!builder.Used(t)) builder.Add(t, ClassGroup::Traditional);
    }
    // Filling up: characters that can be trained first, the more frequent first, then the rest.
    std::vector<char32_t> rest;
    for (const auto& g : GbkCharset::Instance().Characters())
        if (!builder.Used(g.unicode)) rest.push_back(g.unicode);
    std::stable_sort(rest.begin(), rest.end(), [&](char32_t a, char32_t b) {
        if (builder.HasStrokes(a) != builder.HasStrokes(b)) return builder.HasStrokes(a);
        if (IsHan(a) != IsHan(b)) return IsHan(a);
        return builder.Frequency(a) > builder.Frequency(b);
    });
    for (char32_t c : rest) {
        if (builder.Size() == kClassCount) return;
        builder.Add(c, ClassGroup::Traditional);
    }
}

// A character listed as a form of itself is no reason to call it traditional: with 后 given as 後
// and 后, only 後 goes in. Without a table the set is empty, and FurtherSimplified filters nothing
// by it.
std::set<char32_t> TraditionalSet(const ClassTableInputs& inputs) {
    std::set<char32_t> set;
    if (!inputs.traditionalForms) return set;
    for (const auto& [simplified, forms] : *inputs.traditionalForms)
        for (char32_t t : forms)
            if (t != simplified) set.insert(t);
    return set;
}

} // namespace

// The call order sets the group order and the indexes. AddTraditional stops at kClassCount, so the
// size check catches a table that ran short.
std::vector<CharClass> BuildClassTable(const ClassTableInputs& inputs) {
    TableBuilder builder(inputs);
    AddAsciiGroups(builder);
    AddPunctuation(builder);
    AddSimplified(builder, TraditionalSet(inputs));
    AddTraditional(builder, inputs);
    if (builder.Size() != kClassCount) throw Exception("class table: GBK has too few characters");
    return builder.Take();
}

namespace {

// OpenCC's simplified-to-traditional table names one standard form per character (爲 for 为);
// the reverse table also knows the variants that text in the wild uses (為). Those join the
// forms after the standard ones.
std::map<char32_t, std::vector<char32_t>> TraditionalForms(const TraditionalConverter& forward,
                                                           const std::filesystem::path& reverseTable) {
    auto forms = forward.CharacterForms();
    std::ifstream in(reverseTable, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    TraditionalConverter reverse;
    reverse.AddCharacters(text.str());
    for (const auto& [traditional, simplified] : reverse.CharacterForms()) {
        for (char32_t s : simplified) {
            auto& list = forms[s];
            // Appending at the end matters, because TraditionalByFrequency divides by the
            // position, which ranks a variant lower than the standard forms before it.
            if (s != traditional && std::find(list.begin(), list.end(), traditional) == list.end())
                list.push_back(traditional);
        }
    }
    return forms;
}

} // namespace

std::vector<CharClass> BuildClassTable(const DataPaths& paths, const StrokeLibrary& strokes) {
    const auto words = ReadWordList(paths.jiebaDictionary);
    if (!words) throw Exception("cannot read the word list " + paths.jiebaDictionary.string());
    const auto converter = TraditionalConverter::Load(paths.openccCharacters, paths.openccPhrases);
    if (!converter) throw Exception("cannot read the OpenCC tables " + paths.openccCharacters.string());
    const auto forms = TraditionalForms(*converter, paths.openccTraditional);
    ClassTableInputs inputs;
    inputs.hasStrokes = [&strokes](char32_t c) { return strokes.Has(c); };
    inputs.frequency = CharacterFrequencies(*words);
    // inputs borrows forms and strokes by address; both live until BuildClassTable returns, and
    // the classes it returns refer to neither.
    inputs.traditionalForms = &forms;
    return BuildClassTable(inputs);
}

const char* GroupName(ClassGroup group) {
    switch (group) {
    case ClassGroup::Digits: return "digits";
    case ClassGroup::UpperLetters: return "upper-case letters";
    case ClassGroup::LowerLetters: return "lower-case letters";
    case ClassGroup::Punctuation: return "punctuation";
    case ClassGroup::SimplifiedCommon: return "simplified, GB2312 level 1";
    case ClassGroup::SimplifiedRare: return "simplified, GB2312 level 2 and further";
    case ClassGroup::Traditional: return "traditional";
    }
    return "?";
}

} // namespace scribo::dictdata
