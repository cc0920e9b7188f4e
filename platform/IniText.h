#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scribo::platform {

// The text of an INI file, kept line by line so that changing one key leaves every other line
// (comments, blank lines, keys we do not know) exactly as the user wrote it. Section and key
// names compare without regard to ASCII case; the first section of a name wins, as it does for
// the readers our files come from.
class IniText {
public:
    static IniText Parse(std::string_view text);
    std::string Serialize() const;

    bool HasSection(std::string_view section) const;
    // The trimmed value of the key, or nothing when the section or the key is missing.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    // Replaces the key's line, or adds it at the end of its section, or adds the section.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);
    void DeleteKey(std::string_view section, std::string_view key);
    void EraseSection(std::string_view section);

private:
    struct Range {
        std::size_t header;  // index of the "[name]" line
        std::size_t end;     // one past the section's last line
    };
    std::optional<Range> FindSection(std::string_view section) const;
    std::optional<std::size_t> FindKey(const Range& range, std::string_view key) const;

    std::vector<std::string> lines_;
    std::string byteOrderMark_;
    bool crlf_ = false;
};

} // namespace scribo::platform
