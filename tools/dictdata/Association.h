#pragma once

#include "tools/dictdata/WordList.h"

#include <string>
#include <vector>

namespace scribo::dictdata {

class TraditionalConverter;

// How much of a line the association window can use. The association string becomes a
// candidate array of 20 entries whose first entry is the key; its grid shows eight characters.
// The phrase list answers clicks on its first 50 items, and its 95-pixel width shows about seven
// characters of the 11-pixel font.
struct AssociationLimits {
    int followers = 8;
    int phrases = 50;
    int phraseChars = 7;
};

// The two association files as GBK text, one line per key: the key, a space, the content; lines
// end in CR LF. Keys are ordered by how often they occur, so the readers' linear scan finds common
// keys early.
struct AssociationFiles {
    std::string cizu;   // characters that most often follow the key inside words
    std::string phrase; // words and idioms that start with the key, each followed by a space
};

// Words are taken when they are at least two Han characters, all encodable in GBK, and not
// person names. Traditional keys get the traditional forms of the same words.
AssociationFiles BuildAssociationFiles(const std::vector<WordFrequency>& words, const TraditionalConverter& converter,
                                       const AssociationLimits& limits = {});

} // namespace scribo::dictdata
