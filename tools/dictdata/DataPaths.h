#pragma once

#include <filesystem>

namespace scribo::dictdata {

// Where the open data the dictionary is made from lies. Default() gives the places the build
// found (the npm package in the source tree, the Debian packages, the OpenCC tables the build
// turned into text).
struct DataPaths {
    std::filesystem::path hanziWriterFolder;
    std::filesystem::path hersheyFont;
    std::filesystem::path symbolStrokes;
    std::filesystem::path secondStrokes; // KanjiVG's centre lines, unpacked by the build
    std::filesystem::path jiebaDictionary;
    std::filesystem::path openccCharacters;  // STCharacters as text: simplified TAB traditional forms
    std::filesystem::path openccPhrases;     // STPhrases as text
    std::filesystem::path openccTraditional; // TSCharacters as text: traditional TAB simplified forms

    static DataPaths Default();
};

} // namespace scribo::dictdata
