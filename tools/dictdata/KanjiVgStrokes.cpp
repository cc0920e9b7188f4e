/*
 * Turns lines of SVG path data into polylines in the 1024 box and keeps them by character. Load
 * splits a line into its label and paths and gives each path to ParseSvgStroke, which moves a
 * PathReader through the text and flattens curves as it goes. Positions stay doubles in source
 * units until Append rounds them, so rounding errors do not add up along relative commands. One
 * path that cannot be read drops the whole character, because a character with a stroke left out
 * would be wrong.
 */
#include "tools/dictdata/KanjiVgStrokes.h"

#include "platform/Utf8.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <string>

namespace scribo::dictdata {
namespace {

constexpr double kSourceBox = 109.0;
constexpr double kScale = kBoxSize / kSourceBox;
// Points per cubic piece: the drawings' curves are short, eight points follow them closely enough
// for features computed on a 64-cell grid.
constexpr int kCurveSteps = 8;

struct Vec {
    double x = 0, y = 0;
};

// A cursor over text it does not own, so the text must outlive the reader. AtEnd and AtNumber are
// not pure questions: both first move the cursor past spaces and commas.
class PathReader {
public:
    explicit PathReader(std::string_view text) : text_(text) {}

    void SkipSeparators() {
        while (pos_ < text_.size() && (std::isspace(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == ','))
            ++pos_;
    }
    bool AtEnd() {
        SkipSeparators();
        return pos_ >= text_.size();
    }
    bool AtNumber() {
        SkipSeparators();
        if (pos_ >= text_.size()) return false;
        const char c = text_[pos_];
        return c == '-' || c == '+' || c == '.' || std::isdigit(static_cast<unsigned char>(c));
    }
    // Neither skips separators nor checks the bounds. It may be called only after AtEnd has
    // returned false, which also leaves the cursor on the character to take.
    char Command() { return text_[pos_++]; }
    std::optional<double> Number() {
        SkipSeparators();
        // std::from_chars accepts a leading minus but not a plus, so the plus is stepped over
        // here.
        if (pos_ < text_.size() && text_[pos_] == '+') ++pos_;
        double value = 0;
        // Reading stops at the first character that cannot continue the number, so "10-5" gives 10
        // and then -5 without a separator between them.
        const auto [end, error] = std::from_chars(text_.data() + pos_, text_.data() + text_.size(), value);
        if (error != std::errc{}) return std::nullopt;
        pos_ = static_cast<std::size_t>(end - text_.data());
        return value;
    }
    std::optional<Vec> Point(Vec origin) {
        const auto x = Number();
        if (!x) return std::nullopt;
        const auto y = Number();
        if (!y) return std::nullopt;
        return Vec{origin.x + *x, origin.y + *y};
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

Vec Bezier(Vec p0, Vec c1, Vec c2, Vec p1, double t) {
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * c1.x + c * c2.x + d * p1.x, a * p0.y + b * c1.y + c * c2.y + d * p1.y};
}

// The middle of the source box, 54.5, becomes 512. The far edge, 109, would become 1024 and is
// clamped to 1023, the last valid coordinate.
InkPoint ToBox(Vec v) {
    return {std::clamp(static_cast<int>(std::lround(v.x * kScale)), 0, kBoxSize - 1),
            std::clamp(static_cast<int>(std::lround(v.y * kScale)), 0, kBoxSize - 1)};
}

// Neighbouring points that round to the same box position are stored once, so a very short curve
// adds fewer than eight points.
void Append(InkStroke& stroke, Vec v) {
    const InkPoint p = ToBox(v);
    if (stroke.empty() || !(stroke.back() == p)) stroke.push_back(p);
}

} // namespace

std::optional<InkStroke> ParseSvgStroke(std::string_view path) {
    PathReader reader(path);
    InkStroke stroke;
    Vec current, lastControl;
    // Stays 0 until a letter is read, so a path that opens with a number reaches the default case
    // and is refused.
    char command = 0;
    bool previousWasCurve = false;
    while (!reader.AtEnd()) {
        // A command letter may be left out when the same command repeats.
        if (!reader.AtNumber()) command = reader.Command();
        const bool relative = std::islower(static_cast<unsigned char>(command));
        // All points of one command count from the place where the command began: after M10,10 the
        // piece c1,2 3,4 5,6 has its controls at (11,12) and (13,14) and its end at (15,16).
        const Vec origin = relative ? current : Vec{};
        switch (std::tolower(static_cast<unsigned char>(command))) {
        case 'm':
        case 'l': {
            const auto p = reader.Point(origin);
            if (!p) return std::nullopt;
            current = *p;
            Append(stroke, current);
            previousWasCurve = false;
            // Numbers after a move without a letter draw lines.
            command = relative ? 'l' : 'L';
            break;
        }
        case 'c':
        case 's': {
            const bool smooth = std::tolower(static_cast<unsigned char>(command)) == 's';
            // A smooth piece that follows no curve keeps this value. After a curve, with the
            // current point at (10,10) and the last control at (8,9), it becomes (12,11).
            Vec c1 = current;
            if (smooth) {
                // The first control point mirrors the previous curve's second one.
                if (previousWasCurve) c1 = {2 * current.x - lastControl.x, 2 * current.y - lastControl.y};
            } else {
                const auto p = reader.Point(origin);
                if (!p) return std::nullopt;
                c1 = *p;
            }
            const auto c2 = reader.Point(origin);
            if (!c2) return std::nullopt;
            const auto end = reader.Point(origin);
            if (!end) return std::nullopt;
            // Begins at 1 because the start of the piece is the end of the command before it and
            // was appended there. The last step has t = 1 and lands on the end point.
            for (int k = 1; k <= kCurveSteps; ++k)
                Append(stroke, Bezier(current, c1, *c2, *end, k / double(kCurveSteps)));
            lastControl = *c2;
            current = *end;
            previousWasCurve = true;
            break;
        }
        default: return std::nullopt;
        }
    }
    if (stroke.empty()) return std::nullopt;
    return stroke;
}

KanjiVgStrokes KanjiVgStrokes::Load(const std::filesystem::path& file) {
    std::map<char32_t, Strokes> characters;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    // If the file did not open, the first read fails and the result is an empty map.
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto tab = line.find('\t');
        if (tab == std::string::npos) continue;
        const std::u32string label = platform::DecodeUtf8(line.substr(0, tab));
        if (label.size() != 1) continue;
        Strokes strokes;
        bool ok = true;
        std::string_view rest = std::string_view(line).substr(tab + 1);
        while (ok && !rest.empty()) {
            // Without a bar the position is npos and substr takes all that is left. An empty path
            // between two bars fails to parse and rejects the line, while a single bar at the end
            // is harmless.
            const auto bar = rest.find('|');
            const auto stroke = ParseSvgStroke(rest.substr(0, bar));
            ok = stroke.has_value();
            if (ok) strokes.push_back(*stroke);
            rest = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
        }
        // emplace keeps the first line when a character occurs twice.
        if (ok && !strokes.empty()) characters.emplace(label[0], std::move(strokes));
    }
    return KanjiVgStrokes(std::move(characters));
}

// The pointer leads into the map, so it must not be used after this object is gone.
const Strokes* KanjiVgStrokes::StrokesOf(char32_t c) const {
    const auto found = characters_.find(c);
    return found == characters_.end() ? nullptr : &found->second;
}

} // namespace scribo::dictdata
