#pragma once

#include "recog/TBasicCut.h"
#include "recog/TEnlargeCut.h"
#include "recog/TGuidedCut.h"
#include "recog/TSingleStrokeCut.h"
#include "recog/TSquareCut.h"

#include <vector>

namespace scribo {

class TCharacterBuffer;

// Cuts a group of writing into characters by running a fixed chain of cut methods over its
// character records (one per stroke to begin with). The chain revisits the gap test after each
// step that reshapes or merges boxes:
//   basic, enlarge, basic, square, enlarge, basic, single-stroke, guided.
// The guided step asks the recogniser where the rules are unsure; it runs only with a judge.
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

    // The recogniser the guided step asks, and the strokes it measures; null turns the step off.
    void SetReadingJudge(TReadingJudge* Judge, const TStrokeBuffer* Strokes) { guidedCut_.SetJudge(Judge, Strokes); }
    TGuidedCut& GuidedCut() { return guidedCut_; }
    const TGuidedCut& GuidedCut() const { return guidedCut_; }

private:
    TBasicCut basicCut_;
    TEnlargeCut enlargeCut_;
    TSquareCut squareCut_;
    TSingleStrokeCut singleStrokeCut_;
    TGuidedCut guidedCut_;
    std::vector<TCutMethod*> methods_;
};

} // namespace scribo
