#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scribo {

// Phrase association over "Phrase1.phr": for a key character, the phrases that begin with it.
// A phrase is a run of non-space bytes closed by a space; text after the last space of a line is
// not a phrase. Read once, searched linearly in file order; the first line of a key wins.
class TPhraseSearch {
public:
    // Reads folder + "Phrase1.phr" (the program folder when empty). A file that
    // cannot be read leaves the search empty and its reason in Problem(): association is a help,
    // and its loss must not stop handwriting.
    explicit TPhraseSearch(const std::string& folder = {});

    // The phrases of Key when it is exactly one double-byte character with a line, else empty.
    // The same list is refilled by every search.
    const std::vector<std::string>& Search(std::string_view Key);

    const std::vector<std::string>& Phrases() const { return phrases_; }
    const std::string& Key() const { return key_; }

    // Why the file could not be read (naming it), or empty when it was.
    const std::string& Problem() const { return problem_; }

private:
    std::vector<std::string> lines_;
    std::string problem_;
    std::string key_;
    std::vector<std::string> phrases_;
};

} // namespace scribo
