/*
 * Holds INI text as a vector of raw lines and answers each query by scanning those lines afresh.
 * No index of sections or keys exists, so an edit only has to change the lines themselves. Lookups
 * go through FindSection, which yields a range of line indices, and then FindKey, which searches
 * inside that range. Inserting or erasing a line makes earlier ranges and views stale, so each
 * public call looks them up again.
 */
#include "platform/IniText.h"

#include "platform/RegularFile.h"

#include "platform/AsciiText.h"

namespace scribo::platform {

namespace {
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The name of a "[name]" line, or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
    // "  [ Pen ] x" is trimmed to "[ Pen ] x", the ']' is found at 6, and the five characters
    // between the brackets trim to "Pen". "[]" gives an empty name but still counts as a header;
    // "[Pen" does not.
    line = Trim(line);
    if (line.size() < 2 || line.front() != '[') return std::nullopt;
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

bool IsComment(std::string_view line) {
    line = Trim(line);
    return !line.empty() && (line.front() == ';' || line.front() == '#');
}

// Key and value of a "key=value" line.
std::optional<std::pair<std::string_view, std::string_view>> KeyValue(std::string_view line) {
    // Tested before looking for '=', or "; a=b" would be read as a key named "; a".
    if (IsComment(line)) return std::nullopt;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    // Either side may be empty: "=x" has an empty key and "x=" an empty value, and both count as
    // key lines.
    return std::pair{Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))};
}

std::string KeyLine(std::string_view key, std::string_view value) {
    return std::string(key) + "=" + std::string(value);
}
} // namespace

IniText IniText::Parse(std::string_view text) {
    IniText ini;
    if (text.starts_with(kUtf8Bom)) {
        ini.byteOrderMark_ = kUtf8Bom;
        text.remove_prefix(kUtf8Bom.size());
    }
    const std::size_t firstBreak = text.find('\n');
    // The first line break decides for the whole text; text without one is treated as LF.
    ini.crlf_ = firstBreak != std::string_view::npos && firstBreak > 0 && text[firstBreak - 1] == '\r';
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Only a file of CR LF lines loses the CR of each line (it is written back with the
        // lines); in a file of LF lines a CR is the user's own and stays.
        if (ini.crlf_ && line.ends_with('\r')) line.remove_suffix(1);
        ini.lines_.emplace_back(line);
        // The last line may lack a break: adding 1 to npos would wrap to 0, remove nothing and
        // loop forever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return ini;
}

// A missing file, a folder and a file over kMaxIniBytes all end as nothing; the reason
// ReadRegularFile gives is dropped here.
std::optional<IniText> IniText::Load(const std::string& path) {
    const FileRead file = ReadRegularFile(path, kMaxIniBytes);
    if (!file) return std::nullopt;
    return Parse(*file.contents);
}

// The last line gets a break too, so "a\nb" comes back as "a\nb\n".
std::string IniText::Serialize() const {
    const std::string_view lineBreak = crlf_ ? "\r\n" : "\n";
    std::string text = byteOrderMark_;
    for (const std::string& line : lines_) {
        text += line;
        text += lineBreak;
    }
    return text;
}

std::optional<IniText::Range> IniText::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = SectionName(lines_[i]);
        if (!name || !SameName(*name, Trim(section))) continue;
        // A section runs up to the next header of whatever name, or to the end of the lines.
        std::size_t end = i + 1;
        while (end < lines_.size() && !SectionName(lines_[end])) ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> IniText::FindKey(const Range& range, std::string_view key) const {
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const auto pair = KeyValue(lines_[i]);
        if (pair && SameName(pair->first, Trim(key))) return i;
    }
    return std::nullopt;
}

bool IniText::HasSection(std::string_view section) const { return FindSection(section).has_value(); }

std::optional<std::string> IniText::Value(std::string_view section, std::string_view key) const {
    const auto range = FindSection(section);
    if (!range) return std::nullopt;
    const auto line = FindKey(*range, key);
    if (!line) return std::nullopt;
    // KeyValue cannot come back empty here, since FindKey returns only lines it has parsed.
    return std::string(KeyValue(lines_[*line])->second);
}

void IniText::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    const auto range = FindSection(section);
    if (!range) {
        // Sets the new section off with a blank line, unless the text is empty or already ends in
        // one.
        if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
        lines_.push_back("[" + std::string(section) + "]");
        lines_.push_back(KeyLine(key, value));
        return;
    }
    // The whole line is rebuilt, so blanks around '=' go: setting 5 on "Size = 3" gives "Size=5".
    if (const auto line = FindKey(*range, key)) {
        // The key keeps the spelling the file gave it.
        lines_[*line] = KeyLine(KeyValue(lines_[*line])->first, value);
        return;
    }
    // A new key goes after the section's last non-blank line, so the blank line that separates
    // it from the next section stays where it is.
    std::size_t insertAt = range->end;
    while (insertAt > range->header + 1 && Trim(lines_[insertAt - 1]).empty()) --insertAt;
    // With the header at 0, a key at 1, a blank at 2 and the next header at 3, insertAt steps back
    // from 3 to 2. A section of blanks only gets the key right under its header.
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), KeyLine(key, value));
}

// Removes the first match only; a duplicate further down the section then becomes the one Value
// finds.
void IniText::DeleteKey(std::string_view section, std::string_view key) {
    const auto range = FindSection(section);
    if (!range) return;
    if (const auto line = FindKey(*range, key)) lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*line));
}

// Takes the comments and blank lines up to the next header along; a later section of the same name
// then comes into effect.
void IniText::EraseSection(std::string_view section) {
    const auto range = FindSection(section);
    if (!range) return;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
}

std::vector<IniText::Entry> IniText::Entries() const {
    std::vector<Entry> entries;
    std::string_view section;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (const auto name = SectionName(lines_[i])) {
            section = *name;
        } else if (const auto pair = KeyValue(lines_[i])) {
            // Duplicate keys and repeated sections are all listed, unlike in Value, which stops at
            // the first.
            entries.push_back({section, pair->first, pair->second, static_cast<int>(i + 1)});
        }
    }
    return entries;
}

} // namespace scribo::platform
