#pragma once

#include "recog/TBasicCut.h"
#include "recog/TEnlargeCut.h"
#include "recog/TSingleStrokeCut.h"
#include "recog/TSquareCut.h"

#include <vector>

namespace scribo {

class TCharacterBuffer;

// Cuts a group of writing into characters by running a fixed chain of cut methods over its
// character records (one per stroke to begin with). The chain revisits the gap test after each
// step that reshapes or merges boxes:
//   basic, enlarge, basic, square, enlarge, basic, single-stroke.
class TCutAgent {
public:
    TCutAgent();
    TCutAgent(const TCutAgent&) = delete;
    TCutAgent& operator=(const TCutAgent&) = delete;

    void Cut(TCharacterBuffer& Buffer);
    // Appends a method to the chain; the agent does not own it.
    void AddMethod(TCutMethod& Method);

    // With SingleChar on, every group is one character.
    bool SingleChar = false;

private:
    TBasicCut basicCut_;
    TEnlargeCut enlargeCut_;
    TSquareCut squareCut_;
    TSingleStrokeCut singleStrokeCut_;
    std::vector<TCutMethod*> methods_;
};

} // namespace scribo
