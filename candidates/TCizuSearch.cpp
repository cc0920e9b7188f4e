/*
 * Looks up the characters that follow a key character in a list loaded once at construction; if
 * loading fails the list stays empty and each search yields an empty string.
 */
#include "candidates/TCizuSearch.h"

#include "candidates/AssociationFile.h"
#include "virtualkeys/DataDefinitionErrors.h"
#include "platform/ProgramFolder.h"

#include <algorithm>

namespace scribo {

TCizuSearch::TCizuSearch(const std::string& folder) {
    try {
        // A folder passed in must end with its separator, as the file name is appended directly.
        lines_ = LoadAssociationLines((folder.empty() ? platform::ProgramFolder() : folder) + "CiZu.dat");
    } catch (const EFileOpenError& error) {
        problem_ = error.what();
    }
}

void TCizuSearch::Search(std::string& S) {
    key_ = S;
    found_.clear();
    S.clear();
    // Views the copy in key_, since S has already been cleared.
    const std::string_view key = std::string_view(key_).substr(0, kAssociationKeySize);
    if (!IsAssociationKey(key)) return;
    const std::string* line = FindAssociationLine(lines_, key);
    if (!line || line->size() <= kAssociationContentStart) return;
    std::copy_if(line->begin() + kAssociationContentStart, line->end(), std::back_inserter(found_),
                 [](char c) { return c != ' '; });
    if (!found_.empty()) S = std::string(key) + found_;
}

} // namespace scribo
