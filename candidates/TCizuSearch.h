#pragma once

#include <string>
#include <vector>

namespace scribo {

// Word association over "CiZu.dat": for a key character, the characters that most often follow
// it. The whole file is read once; every search is a linear scan in file order, so the first line
// of a key wins and the file's own order decides.
class TCizuSearch {
public:
    // Reads folder + "CiZu.dat" (the program folder when empty). A file that
    // cannot be read leaves the search empty and its reason in Problem(): association is a help,
    // and its loss must not stop handwriting.
    explicit TCizuSearch(const std::string& folder = {});

    // S := the key character followed by its associated characters (spaces dropped), or empty
    // when S does not start with a double-byte character or the character has no line.
    void Search(std::string& S);

    const std::string& Key() const { return key_; }
    const std::string& Found() const { return found_; }

    // Why the file could not be read (naming it), or empty when it was.
    const std::string& Problem() const { return problem_; }

private:
    std::vector<std::string> lines_;
    std::string problem_;
    std::string key_;
    std::string found_;
};

} // namespace scribo
