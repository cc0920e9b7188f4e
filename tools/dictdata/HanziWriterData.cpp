/*
 * Reads pen strokes from a folder of JSON files, one per character. The constructor only lists the
 * file names, so Has() is cheap, and StrokesOf() opens and parses its file anew at every call.
 * Parsing looks for the medians key and walks its nested arrays with a minimal reader instead of a
 * full JSON parser, moving each point into screen coordinates. A malformed medians array gives
 * nothing for the whole character, never part of its strokes.
 */
#include "tools/dictdata/HanziWriterData.h"

#include "platform/Utf8.h"
#include "tools/dictdata/Utf8.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace scribo::dictdata {

namespace {

// The package draws in a 1024 box with y up and the baseline at 900 (y runs from -124 to 900),
// so screen y = 900 - y.
constexpr int kFlipY = 900;

int Clamp(int v) { return std::clamp(v, 0, kBoxSize - 1); }

// A small reader for the one shape we need: nested arrays of integers.
class ArrayReader {
public:
    explicit ArrayReader(std::string_view text) : text_(text) {}

    bool Expect(char c) {
        SkipSpace();
        if (pos_ >= text_.size() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    bool Peek(char c) {
        SkipSpace();
        return pos_ < text_.size() && text_[pos_] == c;
    }
    std::optional<int> Number() {
        SkipSpace();
        const std::size_t start = pos_;
        if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
        // A lone minus sign is no number, and std::stoi would throw on it.
        if (pos_ == start || text_[pos_ - 1] == '-') return std::nullopt;
        // For -12.75 this keeps -12; the rest is skipped so that the next Expect finds the comma
        // or bracket.
        const std::string digits(text_.substr(start, pos_ - start));
        // Some files hold fractions; the integer part is precise enough in a 1024 box.
        while (pos_ < text_.size() && (text_[pos_] == '.' || (text_[pos_] >= '0' && text_[pos_] <= '9'))) ++pos_;
        return std::stoi(digits);
    }

private:
    void SkipSpace() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\r' || text_[pos_] == '\t'))
            ++pos_;
    }
    std::string_view text_;
    std::size_t pos_ = 0;
};

std::optional<InkStroke> ReadStroke(ArrayReader& reader) {
    if (!reader.Expect('[')) return std::nullopt;
    InkStroke stroke;
    while (!reader.Peek(']')) {
        // A comma is required before every point but the first. At the end of the text Peek is
        // false and an Expect fails, so the loop ends.
        if (!stroke.empty() && !reader.Expect(',')) return std::nullopt;
        if (!reader.Expect('[')) return std::nullopt;
        const auto x = reader.Number();
        if (!x || !reader.Expect(',')) return std::nullopt;
        const auto y = reader.Number();
        if (!y || !reader.Expect(']')) return std::nullopt;
        // y = 900 becomes 0; y = -124 becomes 1024, one past the box, which Clamp pulls back.
        stroke.push_back({Clamp(*x), Clamp(kFlipY - *y)});
    }
    reader.Expect(']');
    if (stroke.empty()) return std::nullopt;
    return stroke;
}

} // namespace

std::optional<Strokes> ParseHanziWriterMedians(std::string_view json) {
    const auto key = json.find("\"medians\"");
    if (key == std::string_view::npos) return std::nullopt;
    const auto colon = json.find(':', key);
    if (colon == std::string_view::npos) return std::nullopt;
    ArrayReader reader(json.substr(colon + 1));
    if (!reader.Expect('[')) return std::nullopt;
    Strokes strokes;
    while (!reader.Peek(']')) {
        if (!strokes.empty() && !reader.Expect(',')) return std::nullopt;
        auto stroke = ReadStroke(reader);
        if (!stroke) return std::nullopt;
        strokes.push_back(std::move(*stroke));
    }
    if (strokes.empty()) return std::nullopt;
    return strokes;
}

HanziWriterData::HanziWriterData(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::error_code ec;
    // With ec, a folder that cannot be opened yields no entries instead of an exception, and Has()
    // is then false for every character.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        if (entry.path().extension() != ".json") continue;
        const std::u32string name = platform::DecodeUtf8(entry.path().stem().string());
        // A name like all.json has more than one character and is left out.
        if (name.size() == 1 && name[0] > 0x7F) chars_.insert(name[0]);
    }
}

std::optional<Strokes> HanziWriterData::StrokesOf(char32_t c) const {
    if (!Has(c)) return std::nullopt;
    std::ifstream in(folder_ / (EncodeUtf8(c) + ".json"), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return ParseHanziWriterMedians(text.str());
}

} // namespace scribo::dictdata
