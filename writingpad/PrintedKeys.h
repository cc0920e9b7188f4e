#pragma once

#include "virtualkeys/TRegion.h"

#include <string>
#include <vector>

namespace scribo {

// One virtual key as the pad draws it: where it lies in writing-area units and what it says.
struct PrintedKey {
    TRegion Region;
    std::string Caption; // UTF-8
};

// The keys of the handwriting section of the blank layout (the layout of a tablet that maps its
// own coordinates), read from the data definition file in folder (the program folder by
// default) the way the tap trigger reads them, so that what the pad shows is what a tap hits.
// A key's caption is the word after its five numbers, or its code when the line has none.
// Throws the data definition file's errors (missing file, bad line).
std::vector<PrintedKey> ReadPrintedKeys(const std::string& folder = {});

} // namespace scribo
