#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scribo::platform {

// The text of an INI file, kept line by line so that changing one key leaves every other line
// (comments, blank lines, keys we do not know) exactly as the user wrote it. Every INI file the
// programs read goes through here, so all of them share one set of rules:
// - a UTF-8 byte order mark is skipped, and a file of CR LF lines is read and written as such;
// - names and values lose the ASCII blanks at either end (platform/AsciiText.h);
// - a line whose first non-blank character is ';' or '#' is a comment, a whole line only:
//   "k=v ; note" has the value "v ; note";
// - "[name]" opens a section (text after the ']' is ignored); "key=value" splits at the first
//   '='; any other line is skipped;
// - section and key names compare without regard to ASCII case;
// - the first section of a name wins, and within it the first key of a name, as they do for the
//   readers our files come from.
class IniText {
public:
    static IniText Parse(std::string_view text);
    // The parsed file, or nothing when it cannot be opened.
    static std::optional<IniText> Load(const std::string& path);
    std::string Serialize() const;

    bool HasSection(std::string_view section) const;
    // The trimmed value of the key, or nothing when the section or the key is missing.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    // Replaces the key's line, or adds it at the end of its section, or adds the section.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);
    void DeleteKey(std::string_view section, std::string_view key);
    void EraseSection(std::string_view section);

    struct Entry {
        std::string_view section; // empty before the first section
        std::string_view key;
        std::string_view value;
        int line; // 1-based, for messages that point the user at the line
    };
    // Every key line of the file in file order, for readers that look beyond one section. The
    // views last as long as the text is left unchanged.
    std::vector<Entry> Entries() const;

private:
    struct Range {
        std::size_t header; // index of the "[name]" line
        std::size_t end;    // one past the section's last line
    };
    std::optional<Range> FindSection(std::string_view section) const;
    std::optional<std::size_t> FindKey(const Range& range, std::string_view key) const;

    std::vector<std::string> lines_;
    std::string byteOrderMark_;
    bool crlf_ = false;
};

} // namespace scribo::platform
