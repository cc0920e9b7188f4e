/*
 * Runs the cutting methods, alone and chained by TCutAgent, on small sets of boxes and checks
 * which strokes end up in one character. Fill turns the boxes into buffer records, the cut changes
 * the buffer in place, and GroupsOf reads the result back as stroke ranges. Where the order of
 * merges matters, ExpectCut does the same with a MergeLog. Several boxes sit exactly at a limit,
 * so moving an edge by one can change the expected result.
 */
#include "ink/TCharacterBuffer.h"
#include "recog/TBasicCut.h"
#include "recog/TCutAgent.h"
#include "recog/TEnlargeCut.h"
#include "recog/TSingleStrokeCut.h"
#include "recog/TSquareCut.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace scribo;

namespace {

using Groups = std::vector<std::pair<int, int>>; // first and last stroke of each character

// One stroke per box; boxes listed with the same number form a multi-stroke character to begin
// with (as if an earlier cut had already joined them).
struct Piece {
    int character;
    TInkBox box;
};

// A piece is compared with the one before it only, so equal numbers must stand next to each other.
// The numbers 0, 0, 1 give two characters with the strokes 0 to 1 and 2 to 2; the stroke index is
// the position in the list.
void Fill(TCharacterBuffer& buffer, const std::vector<Piece>& pieces) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto stroke = static_cast<std::int16_t>(i);
        if (i > 0 && pieces[i].character == pieces[i - 1].character) {
            // This is a copy: the longer stroke range and the grown box count only once
            // PutCharacter has written them back.
            TCharRecord last = buffer.GetCharacter(buffer.Count() - 1);
            last.LastStroke = stroke;
            last.Box = last.Box.United(pieces[i].box);
            buffer.PutCharacter(buffer.Count() - 1, last);
        } else {
            buffer.AddCharacter({stroke, stroke, pieces[i].box});
        }
    }
}

// Boxes are left out, so a comparison of groups says nothing about whether a box was squared.
Groups GroupsOf(const TCharacterBuffer& buffer) {
    Groups groups;
    for (int i = 0; i < buffer.Count(); ++i) {
        const TCharRecord c = buffer.GetCharacter(i);
        groups.emplace_back(c.FirstStroke, c.LastStroke);
    }
    return groups;
}

// A character buffer that notes the index of every record written back, which is where each
// merge lands: the order of the merges shows the passes that made them.
class MergeLog : public TCharacterBuffer {
public:
    void Put(int Index, const TBufferElement& Element) override {
        if (logging) merges.push_back(Index);
        TCharacterBuffer::Put(Index, Element);
    }
    // Off at first, so that the records Fill writes back while it builds a multi-stroke character
    // do not count as merges.
    bool logging = false;
    std::vector<int> merges;
};

std::vector<Piece> OnePerStroke(std::initializer_list<TInkBox> boxes) {
    std::vector<Piece> pieces;
    // The size before the push is the number, so the boxes get 0, 1, 2 and so on, and Fill never
    // joins two of them.
    for (const TInkBox& b : boxes) pieces.push_back({static_cast<int>(pieces.size()), b});
    return pieces;
}

struct CutCase {
    const char* what;
    std::vector<Piece> pieces;
    Groups expected;
};

// Two 200 x 200 characters of two strokes each, far apart, and a dot box of 40 x 40.
const TInkBox kLeftTop{0, 0, 200, 90};
const TInkBox kLeftBottom{0, 110, 200, 200};
const TInkBox kRightTop{800, 0, 1000, 90};
const TInkBox kRightBottom{800, 110, 1000, 200};

} // namespace

TEST(TCutAgent, CutsAGroupByBoxGeometry) {
    const CutCase cases[] = {
        {"two characters side by side",
         {{0, {0, 0, 90, 90}}, {1, {20, 50, 100, 100}}, {2, {200, 0, 290, 90}}, {3, {210, 40, 300, 100}}},
         {{0, 1}, {2, 3}}},
        {"three bars one above the other",
         {{0, {0, 100, 200, 110}}, {1, {20, 150, 180, 160}}, {2, {0, 200, 200, 212}}},
         {{0, 2}}},
        // Too far for the gap test and too large for the small-piece test as it is written.
        {"flat bar above a character, reached once squared",
         {{0, {0, 100, 200, 110}}, {1, {0, 300, 200, 380}}, {1, {0, 390, 200, 440}}},
         {{0, 2}}},
        {"far dot joins the nearer character",
         {{0, kLeftTop}, {0, kLeftBottom}, {1, {660, 80, 700, 120}}, {2, kRightTop}, {2, kRightBottom}},
         {{0, 1}, {2, 4}}},
        {"far dot at the end joins its only neighbour",
         {{0, kLeftTop}, {0, kLeftBottom}, {1, {500, 80, 540, 120}}},
         {{0, 2}}},
        {"far dot at the start joins its only neighbour",
         {{0, {300, 80, 340, 120}}, {1, kRightTop}, {1, kRightBottom}},
         {{0, 2}}},
        {"dot halfway between goes to the previous",
         {{0, kLeftTop}, {0, kLeftBottom}, {1, {480, 80, 520, 120}}, {2, kRightTop}, {2, kRightBottom}},
         {{0, 2}, {3, 4}}},
        {"one-stroke pieces within a width of each other", {{0, {0, 0, 90, 90}}, {1, {150, 0, 240, 90}}}, {{0, 1}}},
        {"one-stroke pieces more than a width apart", {{0, {0, 0, 90, 90}}, {1, {181, 0, 271, 90}}}, {{0, 0}, {1, 1}}},
        {"two-stroke characters within a width of each other",
         {{0, {0, 0, 90, 40}}, {0, {0, 50, 90, 90}}, {1, {150, 0, 240, 40}}, {1, {150, 50, 240, 90}}},
         {{0, 1}, {2, 3}}},
    };
    // The dots are 40 x 40 = 1600 against 200 x 200 = 40000, a ratio of 400000 / 1600 = 250, so
    // they are small. A dot centred on 680 is 220 from the right centre (900) and 580 from the
    // left one (100); on 500 it is 400 from both, and the tie goes to the previous. For the 90
    // wide pieces the single-stroke limit is 90: a gap of 60 joins them and 91 does not, while
    // two-stroke characters stay separate even at 60.
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.what);
        TCharacterBuffer buffer;
        Fill(buffer, c.pieces);
        TCutAgent agent;
        agent.Cut(buffer);
        EXPECT_EQ(GroupsOf(buffer), c.expected);
    }
}

// The pieces lie too far apart to be joined by their gaps. The expected box is the plain union of
// all four, 1000 x 800, and is not made square.
TEST(TCutAgent, SingleCharJoinsEverything) {
    TCharacterBuffer buffer;
    Fill(buffer, {{0, kLeftTop}, {1, {500, 0, 600, 100}}, {2, kRightTop}, {3, {0, 700, 100, 800}}});
    TCutAgent agent;
    agent.SingleChar = true;
    agent.Cut(buffer);
    // Stops the test here on a wrong count, because the next check reads character 0 as the joined
    // one.
    ASSERT_EQ(buffer.Count(), 1);
    EXPECT_EQ(buffer.GetCharacter(0), (TCharRecord{0, 3, {0, 0, 1000, 800}}));
}

TEST(TCutAgent, LoneCharacterKeepsItsStrokesButAThinBoxIsSquared) {
    TCharacterBuffer buffer;
    Fill(buffer, {{0, {0, 0, 200, 200}}});
    TCutAgent agent;
    agent.Cut(buffer);
    EXPECT_EQ(buffer.GetCharacter(0), (TCharRecord{0, 0, {0, 0, 200, 200}}));

    // Overwrites the only record, so the second run again sees a lone character. The box is 100 x
    // 10 with its middle at y = 105, and squaring it gives 55 to 155.
    buffer.PutCharacter(0, {0, 0, {0, 100, 100, 110}});
    agent.Cut(buffer);
    EXPECT_EQ(buffer.GetCharacter(0), (TCharRecord{0, 0, {0, 55, 100, 155}}));
}

TEST(TCutAgent, DisabledMethodsAndAddedMethodsRunInTheChain) {
    TCharacterBuffer buffer;
    Fill(buffer, {{0, {0, 0, 90, 90}}, {1, {150, 0, 240, 90}}});
    TCutAgent agent;
    TSquareCut extra;
    agent.AddMethod(extra);
    extra.Enabled = false;
    agent.Cut(buffer);
    // The gap is 60 and the pieces are 90 wide, within the limit of one full width.
    EXPECT_EQ(buffer.Count(), 1); // the chain's own single-stroke cut still ran
}

// The division drops the remainder, which sets the exact limit. 160 x 100 gives 160000 / 1000 =
// 160 and stays; 161 x 100 gives 161 and merges; 107 x 150 = 16050 gives 160.5, cut to 160, and
// stays.
TEST(TSquareCut, SmallMeansMoreThan160TenthsBelowTheLargest) {
    struct Case {
        const char* what;
        TInkBox big;
        bool merged;
    };
    // The small piece is 40 x 25 = 1000; the largest is given by the big box.
    const Case cases[] = {
        {"ratio 160", {500, 0, 660, 100}, false},
        {"ratio 161", {500, 0, 661, 100}, true},
        {"under a sixteenth, ratio still 160", {500, 0, 607, 150}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TCharacterBuffer buffer;
        Fill(buffer, {{0, {0, 0, 40, 25}}, {1, c.big}});
        TSquareCut cut;
        cut.Cut(buffer);
        EXPECT_EQ(buffer.Count(), c.merged ? 1 : 2);
    }
}

namespace {

struct PassCase {
    const char* what;
    std::vector<Piece> pieces;
    Groups expected;
    // The index each merge had at that moment, in order. Earlier merges shorten the buffer, so the
    // same index can appear several times for different pieces.
    std::vector<int> merges;
};

void ExpectCut(TCutMethod& method, const PassCase& c) {
    SCOPED_TRACE(c.what);
    MergeLog buffer;
    Fill(buffer, c.pieces);
    // Must come after Fill and before Cut, so that the list holds the merges of the method alone.
    buffer.logging = true;
    method.Cut(buffer);
    EXPECT_EQ(GroupsOf(buffer), c.expected);
    EXPECT_EQ(buffer.merges, c.merges);
}

} // namespace

// Every order of merging ends in the same characters here; the order of the merges tells a
// round of a backward and a forward pass from one pass alone, and shows that a character merged
// in the forward pass meets its new right neighbour only in the next round.
TEST(TBasicCut, MergesBackwardsThenForwardsRoundByRound) {
    const PassCase cases[] = {
        {"backward pass merges from the end",
         OnePerStroke({{270, 80, 500, 320}, {360, 120, 640, 350}, {480, 150, 640, 240}}),
         {{0, 2}},
         {1, 0}},
        {"forward pass after the backward one",
         OnePerStroke(
             {{90, 60, 180, 150}, {100, 120, 120, 200}, {170, 80, 230, 160}, {160, 190, 230, 290}, {200, 30, 260, 90}}),
         {{0, 4}},
         {2, 0, 0, 0}},
        {"a fresh forward merge waits for the next round",
         OnePerStroke({{50, 130, 130, 210},
                       {40, 30, 70, 110},
                       {110, 190, 160, 260},
                       {130, 50, 230, 90},
                       {130, 70, 180, 110},
                       {220, 30, 260, 40}}),
         {{0, 5}},
         {3, 0, 0, 1, 0}},
    };
    for (const PassCase& c : cases) {
        TBasicCut cut;
        // The expected merges belong to this divisor, so it is set before the cut runs.
        cut.GapDivisor = 9;
        ExpectCut(cut, c);
    }
}

// In the first case the ratios are 298, 10, 149 and 92, so the backward pass joins only the first
// piece to the second. That raises the largest area from 41800 to 112800, and the third piece, now
// at 402, merges in the forward pass. The last one, now at 250, waits for the next backward pass,
// since the forward pass stops short of it.
TEST(TSquareCut, MergesBackwardsThenForwardsAndAFreshMergeWaitsForTheNextRound) {
    const PassCase cases[] = {
        {"the forward pass takes the piece the backward pass left",
         OnePerStroke({{70, 120, 80, 260}, {350, 20, 540, 240}, {350, 50, 370, 190}, {520, 140, 670, 170}}),
         {{0, 3}},
         {0, 0, 0}},
        {"a character merged forwards is not looked at again in the same pass",
         OnePerStroke({{30, 160, 50, 180},
                       {100, 40, 130, 50},
                       {150, 90, 250, 170},
                       {130, 110, 160, 140},
                       {140, 10, 200, 20},
                       {170, 100, 210, 130}}),
         {{0, 3}, {4, 5}},
         {1, 0, 0, 1}},
    };
    // In the second case the forward pass merges the fourth piece into the previous character and
    // steps on, which passes over the fifth although its ratio is 513. In the next round the
    // backward pass starts at the sixth (256) and joins it to the fifth; together they cover 8400,
    // a ratio of 36, and stay a character of their own.
    for (const PassCase& c : cases) {
        TSquareCut cut;
        ExpectCut(cut, c);
    }
}

// The large box covers 32600 x 32700 = 1066020000, which fits in 32 bits, but ten times that does
// not. In 64 bits the ratio to the 10 x 10 piece is 106602000, far above 160, so the two merge.
TEST(TSquareCut, AreasFarBeyondTheWritingAreaDoNotOverflowTheRatio) {
    TCharacterBuffer buffer;
    Fill(buffer, OnePerStroke({{0, 0, 10, 10}, {100, 0, 32700, 32700}}));
    TSquareCut cut;
    cut.Cut(buffer);
    EXPECT_EQ(GroupsOf(buffer), (Groups{{0, 1}}));
}

TEST(CutMethods, ADisabledMethodLeavesTheBufferAlone) {
    TBasicCut basic;
    TEnlargeCut enlarge;
    TSquareCut square;
    TSingleStrokeCut singleStroke;
    struct Case {
        const char* what;
        // A reference, so setting Enabled through the case changes the method object declared
        // above, and those objects must outlive the cases.
        TCutMethod& method;
        std::vector<Piece> pieces;
    };
    const Case cases[] = {
        {"basic", basic, OnePerStroke({{0, 0, 100, 100}, {50, 50, 150, 150}})},
        {"enlarge", enlarge, OnePerStroke({{0, 100, 100, 110}})},
        {"square", square, OnePerStroke({{0, 0, 10, 10}, {500, 0, 900, 400}})},
        {"single stroke", singleStroke, OnePerStroke({{0, 0, 90, 90}, {150, 0, 240, 90}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TCharacterBuffer before;
        Fill(before, c.pieces);
        // The enabled run shows that the method does change these pieces; only then does an
        // unchanged buffer in the disabled run prove anything.
        for (bool enabled : {true, false}) {
            TCharacterBuffer buffer;
            Fill(buffer, c.pieces);
            c.method.Enabled = enabled;
            c.method.Cut(buffer);
            bool same = buffer.Count() == before.Count();
            // Counts alone are not enough: squaring the 100 x 10 box changes the record but not
            // the number of characters. The loop is skipped when the counts differ, so each index
            // is valid in both buffers.
            for (int i = 0; same && i < buffer.Count(); ++i) same = buffer.GetCharacter(i) == before.GetCharacter(i);
            EXPECT_EQ(same, !enabled) << (enabled ? "enabled, it changes the buffer" : "disabled, it must not");
        }
    }
}
