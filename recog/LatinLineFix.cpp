#include "recog/LatinLineFix.h"

#include "engine/Glyphex.h"
#include "platform/Gbk.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace scribo {

namespace {

// Small letters (a, e, n) stand about this share of the capitals' height in handwriting; a letter
// lower than the middle of the two (on a log scale) is small.
constexpr double kSmallShare = 0.6;
constexpr double kSmallBelow = 0.78;
// A circle lower than this share of the capitals is a full stop or a dot, not a letter.
constexpr double kMarkBelow = 0.3;

enum class Kind { Other, Digit, Upper, Lower, Mark, Round, Bar };

// The full-width forms the dictionary's classes are (GBK A3xx).
constexpr unsigned char kFullWidthLead = 0xA3;
bool IsFullWidth(std::string_view c, unsigned char from, unsigned char to) {
    return c.size() == 2 && static_cast<unsigned char>(c[0]) == kFullWidthLead &&
           static_cast<unsigned char>(c[1]) >= from && static_cast<unsigned char>(c[1]) <= to;
}
bool IsDigit(std::string_view c) { return IsFullWidth(c, 0xB0, 0xB9); }
bool IsUpper(std::string_view c) { return IsFullWidth(c, 0xC1, 0xDA); }
bool IsLower(std::string_view c) { return IsFullWidth(c, 0xE1, 0xFA); }
char Ascii(std::string_view c) { return static_cast<char>(static_cast<unsigned char>(c[1]) - 0x80); }
std::string FullWidth(char ascii) {
    return {static_cast<char>(kFullWidthLead), static_cast<char>(static_cast<unsigned char>(ascii) + 0x80)};
}

// The GBK characters of a UTF-8 list.
std::vector<std::string> GbkCharacters(std::string_view utf8) {
    std::vector<std::string> out;
    const std::string gbk = platform::Utf8ToGbk(utf8);
    for (std::size_t i = 0; i < gbk.size();) {
        const std::size_t n = platform::IsLeadByte(gbk[i]) && i + 1 < gbk.size() ? 2 : 1;
        out.push_back(gbk.substr(i, n));
        i += n;
    }
    return out;
}

bool OneOf(const std::vector<std::string>& set, std::string_view c) {
    return std::find(set.begin(), set.end(), c) != set.end();
}

// Shapes the engine cannot tell apart once the size is gone.
const std::vector<std::string>& Circles() {
    static const auto set = GbkCharacters("０Ｏｏ○〇．。°");
    return set;
}
const std::vector<std::string>& Bars() {
    static const auto set = GbkCharacters("１Ｉｌ｜丨");
    return set;
}
// Marks that are small when written: as high as a digit, they are a digit the engine ranked lower.
const std::vector<std::string>& SmallMarks() {
    static const auto set = GbkCharacters("｀＇＂，、：；·～－＿＾");
    return set;
}
// Letters written alike in both cases (o is among the circles).
bool CaseAlike(std::string_view c) {
    return (IsUpper(c) || IsLower(c)) && std::string_view("cosuvwxz").find(Ascii(c) | 0x20) != std::string_view::npos;
}
// Small letters whose height is that of the body of the line (no ascender, no descender, no dot).
bool Small(std::string_view c) {
    return IsLower(c) && std::string_view("acemnorsuvwxz").find(Ascii(c)) != std::string_view::npos;
}
// Marks as high as a capital.
bool TallMark(std::string_view c) { return c == FullWidth('?') || c == FullWidth('!'); }

struct Piece {
    std::vector<std::string> Candidates;
    int Height = 0;
    Kind What = Kind::Other;
    bool CaseOpen = false; // a letter written alike in both cases
};

std::vector<std::string> Split(const std::string& candidates) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < candidates.size();) {
        const std::size_t n = platform::IsLeadByte(candidates[i]) && i + 1 < candidates.size() ? 2 : 1;
        out.push_back(candidates.substr(i, n));
        i += n;
    }
    return out;
}

Kind KindOf(std::string_view c) {
    if (OneOf(Circles(), c)) return Kind::Round;
    if (OneOf(Bars(), c)) return Kind::Bar;
    if (IsDigit(c)) return Kind::Digit;
    if (IsUpper(c)) return Kind::Upper;
    if (IsLower(c)) return Kind::Lower;
    const auto lead = static_cast<unsigned char>(c[0]);
    if (c.size() == 1 || lead == 0xA1 || lead == kFullWidthLead) return Kind::Mark;
    return Kind::Other;
}

// The height of the line's capitals and digits, from every piece whose height class is known;
// nullopt when there is none.
std::optional<double> CapitalHeight(const std::vector<Piece>& pieces) {
    std::vector<double> heights;
    for (const Piece& p : pieces) {
        if (p.Candidates.empty() || p.Height <= 0 || p.CaseOpen) continue;
        const std::string& c = p.Candidates.front();
        if (p.What == Kind::Lower && Small(c))
            heights.push_back(p.Height / kSmallShare);
        else if (p.What == Kind::Digit || p.What == Kind::Upper || p.What == Kind::Lower || p.What == Kind::Bar ||
                 TallMark(c))
            heights.push_back(p.Height);
    }
    if (heights.empty()) return std::nullopt;
    std::nth_element(heights.begin(), heights.begin() + static_cast<long>(heights.size() / 2), heights.end());
    return heights[heights.size() / 2];
}

// The kind of the nearest neighbour on one side that says what the line is made of: marks,
// circles and bars say nothing.
Kind Neighbour(const std::vector<Piece>& pieces, std::size_t at, int step) {
    for (auto i = static_cast<long>(at) + step; i >= 0 && i < static_cast<long>(pieces.size()); i += step) {
        const Kind k = pieces[static_cast<std::size_t>(i)].What;
        if (k != Kind::Mark && k != Kind::Round && k != Kind::Bar) return k;
    }
    return Kind::Mark;
}

bool InRange(std::string_view c, std::uint16_t range) {
    if (IsDigit(c)) return range & GLYPHEX_RANGE_DIGITS;
    if (IsUpper(c)) return range & GLYPHEX_RANGE_UPPER_LETTERS;
    if (IsLower(c)) return range & GLYPHEX_RANGE_LOWER_LETTERS;
    return false;
}

// Puts c first: moved there when offered, added when the range holds it.
void PutFirst(Piece& p, const std::string& c, std::uint16_t range) {
    const auto it = std::find(p.Candidates.begin(), p.Candidates.end(), c);
    if (it != p.Candidates.end())
        p.Candidates.erase(it);
    else if (!InRange(c, range))
        return;
    p.Candidates.insert(p.Candidates.begin(), c);
    // Decided: from now on it tells its neighbours what the line is made of.
    p.What = IsDigit(c) ? Kind::Digit : IsUpper(c) ? Kind::Upper : Kind::Lower;
    p.CaseOpen = false;
}

} // namespace

void ApplyLatinLineFix(std::vector<std::string>& Results, const std::vector<TInkBox>& Boxes, std::uint16_t Range) {
    if (Results.size() < 2 || Boxes.size() != Results.size()) return;
    std::vector<Piece> pieces(Results.size());
    for (std::size_t i = 0; i < Results.size(); ++i) {
        Piece& p = pieces[i];
        p.Candidates = Split(Results[i]);
        p.Height = Boxes[i].Height();
        if (p.Candidates.empty()) continue;
        p.What = KindOf(p.Candidates.front());
        p.CaseOpen = CaseAlike(p.Candidates.front());
    }
    const std::optional<double> capital = CapitalHeight(pieces);
    const auto small = [&](const Piece& p) { return capital && p.Height < kSmallBelow * *capital; };
    const auto mark = [&](const Piece& p) { return capital && p.Height < kMarkBelow * *capital; };

    // Digits or letters, where no neighbour tells: a small circle is a letter (o), so the line is of
    // letters; otherwise of digits, written far more often than I and O alone.
    double tallest = capital.value_or(0);
    for (const Piece& p : pieces)
        if (p.What == Kind::Round && !capital) tallest = std::max<double>(tallest, p.Height);
    bool lettersAlone = false;
    for (const Piece& p : pieces)
        lettersAlone |= p.What == Kind::Round && p.Height < kSmallBelow * tallest && p.Height >= kMarkBelow * tallest;

    // Whether the circle or bar at i stands among letters; nullopt beside Chinese.
    const auto amongLetters = [&](std::size_t i) -> std::optional<bool> {
        const Kind left = Neighbour(pieces, i, -1), right = Neighbour(pieces, i, +1);
        if (left == Kind::Other || right == Kind::Other) return std::nullopt;
        const bool digits = left == Kind::Digit || right == Kind::Digit;
        const bool letters = left == Kind::Upper || left == Kind::Lower || right == Kind::Upper || right == Kind::Lower;
        if (digits && letters) {
            // Between a digit and a letter: the engine's own order of the two readings decides.
            for (const std::string& c : pieces[i].Candidates) {
                if (IsDigit(c)) return false;
                if (IsUpper(c) || IsLower(c)) return true;
            }
        }
        return digits || letters ? letters : lettersAlone;
    };

    // Small marks first: a piece as high as a letter that read as one takes the first digit or
    // letter the engine offered, as its neighbours say.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        Piece& p = pieces[i];
        if (p.What != Kind::Mark || !OneOf(SmallMarks(), p.Candidates.front()) || !capital || mark(p)) continue;
        const auto letters = amongLetters(i);
        if (!letters) continue;
        const auto it = std::find_if(p.Candidates.begin(), p.Candidates.end(), [&](const std::string& c) {
            return *letters ? IsUpper(c) || IsLower(c) : IsDigit(c);
        });
        if (it != p.Candidates.end()) PutFirst(p, std::string(*it), Range);
    }
    // Then circles, letters whose case the shape leaves open, and bars, which take the case of the
    // letters beside them.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        Piece& p = pieces[i];
        if (p.What != Kind::Round || mark(p)) continue;
        const auto letters = amongLetters(i);
        if (!letters) continue;
        const bool lower = capital ? small(p) : p.Height < kSmallBelow * tallest;
        PutFirst(p, !*letters ? FullWidth('0') : lower ? FullWidth('o') : FullWidth('O'), Range);
    }
    for (Piece& p : pieces) {
        if (!p.CaseOpen || !capital || mark(p)) continue;
        const char letter = static_cast<char>(Ascii(p.Candidates.front()) | 0x20);
        PutFirst(p, FullWidth(small(p) ? letter : static_cast<char>(letter - 0x20)), Range);
    }
    bool capitals = false;
    for (const Piece& p : pieces) {
        if (p.What == Kind::Lower) {
            capitals = false;
            break;
        }
        capitals |= p.What == Kind::Upper;
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        Piece& p = pieces[i];
        if (p.What != Kind::Bar) continue;
        const auto letters = amongLetters(i);
        if (!letters) continue;
        if (!*letters) {
            PutFirst(p, FullWidth('1'), Range);
            continue;
        }
        // I is written in lines of capitals (HI, IBM); among small letters, far more often l.
        PutFirst(p, FullWidth(capitals ? 'I' : 'l'), Range);
    }

    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::string joined;
        for (const std::string& c : pieces[i].Candidates) joined += c;
        Results[i] = joined;
    }
}

} // namespace scribo
