/*
 * Keeps the lines of the phrase file in memory from construction on and answers a search by
 * cutting the matching line into phrases at its spaces.
 */
#include "candidates/TPhraseSearch.h"

#include "candidates/AssociationFile.h"
#include "virtualkeys/DataDefinitionErrors.h"
#include "platform/ProgramFolder.h"

namespace scribo {

TPhraseSearch::TPhraseSearch(const std::string& folder) {
    try {
        // The file name is appended as is, so a folder passed in must end with its separator.
        lines_ = LoadAssociationLines((folder.empty() ? platform::ProgramFolder() : folder) + "Phrase1.phr");
    } catch (const EFileOpenError& error) {
        problem_ = error.what();
    }
}

const std::vector<std::string>& TPhraseSearch::Search(std::string_view Key) {
    key_ = Key;
    phrases_.clear();
    if (!IsAssociationKey(Key)) return phrases_;
    const std::string* line = FindAssociationLine(lines_, Key);
    if (!line || line->size() <= kAssociationContentStart) return phrases_;

    std::string run;
    for (std::size_t i = kAssociationContentStart; i < line->size(); ++i) {
        const char c = (*line)[i];
        // Several spaces in a row add no empty phrase: "ab  cd ef" gives "ab" and "cd".
        if (c != ' ') {
            run += c;
        } else if (!run.empty()) {
            phrases_.push_back(std::move(run));
            run.clear();
        }
    }
    // A run that no space closes is cut off, not a phrase.
    return phrases_;
}

} // namespace scribo
