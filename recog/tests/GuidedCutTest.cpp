#include "ink/TCharacterBuffer.h"
#include "ink/TStrokeBuffer.h"
#include "recog/TGuidedCut.h"
#include "recog/TReadingJudge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

using namespace scribo;

namespace {

using Groups = std::vector<std::pair<int, int>>;

// A recogniser that reads the runs it is told about surely and everything else poorly, and
// remembers what it was asked.
class ListJudge : public TReadingJudge {
public:
    explicit ListJudge(Groups sure) : sure_(std::move(sure)) {}
    TReading Read(int FirstStroke, int LastStroke) override {
        asked.emplace_back(FirstStroke, LastStroke);
        for (const auto& s : sure_)
            if (s == std::make_pair(FirstStroke, LastStroke)) return {100};
        return {10};
    }
    Groups asked;

private:
    Groups sure_;
};

// Strokes of height 100 (the line's character size) given by their x extent, and the pieces an
// earlier step left them in.
struct Line {
    TStrokeBuffer strokes;
    TCharacterBuffer characters;

    Line(const std::vector<std::pair<int, int>>& xs, const Groups& pieces) {
        for (const auto& [left, right] : xs)
            strokes.AddStroke(
                {0, 0, TInkBox{static_cast<std::int16_t>(left), 100, static_cast<std::int16_t>(right), 200}});
        for (const auto& [first, last] : pieces) {
            TInkBox box;
            for (int s = first; s <= last; ++s) box = box.United(strokes.GetStroke(s).Box);
            characters.AddCharacter({static_cast<std::int16_t>(first), static_cast<std::int16_t>(last), box});
        }
    }
    Groups Cut(TReadingJudge* judge, bool wholeLine = false) {
        TGuidedCut cut;
        cut.WholeLine = wholeLine;
        cut.SetJudge(judge, &strokes);
        cut.Cut(characters);
        Groups out;
        for (int i = 0; i < characters.Count(); ++i)
            out.emplace_back(characters.GetCharacter(i).FirstStroke, characters.GetCharacter(i).LastStroke);
        return out;
    }
};

// The cut by gaps, the earlier way, kept to measure against.

TEST(GuidedCut, CutsALineTheRulesSwallowedWholeAtItsWideGapsWithoutAsking) {
    // Three characters of two strokes each, 80 wide, 70 apart: the rules made one piece of them.
    Line line({{0, 30}, {40, 80}, {150, 180}, {190, 230}, {300, 330}, {340, 380}}, {{0, 5}});
    ListJudge judge({});
    EXPECT_EQ(line.Cut(&judge), (Groups{{0, 1}, {2, 3}, {4, 5}}));
    EXPECT_TRUE(judge.asked.empty());
}

TEST(GuidedCut, LetsTheRecogniserDecideGapsOfUncertainWidth) {
    // Two runs of two strokes 30 apart (a third of the character size): a wide character's parts
    // or two narrow neighbours; whichever reading is surer wins.
    const std::vector<std::pair<int, int>> xs{{0, 20}, {10, 40}, {70, 90}, {80, 110}};
    struct Case {
        const char* what;
        Groups sure;
        Groups expected;
    };
    for (const Case& c :
         {Case{"one character", {{0, 3}}, {{0, 3}}}, Case{"two characters", {{0, 1}, {2, 3}}, {{0, 1}, {2, 3}}},
          Case{"nothing sure: the rules' cut stays", {}, {{0, 1}, {2, 3}}}}) {
        Line line(xs, {{0, 1}, {2, 3}});
        ListJudge judge(c.sure);
        EXPECT_EQ(line.Cut(&judge), c.expected) << c.what;
    }
}

TEST(GuidedCut, LoneStrokesAtAnUncertainGapJoinWhateverTheyReadAlone) {
    // 川: three strokes 30 apart. Each reads surer alone than any two together, as a single
    // straight stroke does to the engine; the strokes join, and the whole is asked about against
    // the pair.
    const std::vector<std::pair<int, int>> xs{{0, 30}, {60, 90}, {120, 150}};
    Line line(xs, {{0, 0}, {1, 1}, {2, 2}});
    ListJudge judge({{0, 0}, {1, 1}, {2, 2}, {0, 2}});
    EXPECT_EQ(line.Cut(&judge), (Groups{{0, 2}}));
    // Beside a stroke, a piece of several is still asked about.
    Line beside({{0, 30}, {60, 90}, {95, 150}}, {{0, 0}, {1, 2}});
    ListJudge apart({{0, 0}, {1, 2}});
    EXPECT_EQ(beside.Cut(&apart), (Groups{{0, 0}, {1, 2}}));
    // Lone strokes a sure gap apart, or too wide together, stay apart.
    Line far({{0, 30}, {90, 120}}, {{0, 0}, {1, 1}});
    ListJudge none({});
    EXPECT_EQ(far.Cut(&none), (Groups{{0, 0}, {1, 1}}));
}

TEST(GuidedCut, NeverJoinsBeyondACharactersWidthNorActsWithoutAJudge) {
    // Joined, these would be 230 wide against a character size of 100.
    Line wide({{0, 100}, {130, 230}}, {{0, 0}, {1, 1}});
    ListJudge judge({{0, 1}});
    EXPECT_EQ(wide.Cut(&judge), (Groups{{0, 0}, {1, 1}}));

    Line line({{0, 30}, {150, 180}}, {{0, 1}});
    EXPECT_EQ(line.Cut(nullptr), (Groups{{0, 1}}));
}

// The line read as a whole, the default.

// A recogniser of a line's ink in the engine's units: the runs it is told about read as well as a
// character written well does, everything else as poorly as a pair of neighbours squeezed into one;
// the runs it is told are Latin read as a digit or a letter, the marks as a mark written small.
class ScoreJudge : public TReadingJudge {
public:
    explicit ScoreJudge(Groups sure, Groups latin = {}, Groups marks = {})
        : sure_(std::move(sure)), latin_(std::move(latin)), marks_(std::move(marks)) {}
    TReading Read(int FirstStroke, int LastStroke) override {
        ++asked;
        const auto run = std::make_pair(FirstStroke, LastStroke);
        const auto among = [&](const Groups& g) { return std::find(g.begin(), g.end(), run) != g.end(); };
        return {among(sure_) ? 2'000'000 : 700'000, among(latin_), among(marks_)};
    }
    int asked = 0;

private:
    Groups sure_, latin_, marks_;
};

TEST(GuidedCut, ReadsTheWholeLineWhereverNeighboursStand) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> xs; // each stroke's x extent; the size is 100
        Groups sure, expected;
        Groups latin = {}; // runs whose best reading is a digit or a letter
        Groups marks = {}; // runs whose best reading is a mark written small
    } cases[] = {
        {"touching neighbours: the gap rules joined them unasked",
         {{0, 40}, {45, 90}, {90, 130}, {135, 180}},
         {{0, 1}, {2, 3}},
         {{0, 1}, {2, 3}}},
        {"neighbours overlapping a little, as slanted writing makes them",
         {{0, 40}, {45, 95}, {88, 130}, {135, 180}},
         {{0, 1}, {2, 3}},
         {{0, 1}, {2, 3}}},
        {"a wide character whose parts stand apart", {{0, 40}, {45, 70}, {120, 150}, {155, 190}}, {{0, 3}}, {{0, 3}}},
        {"lone strokes side by side: 川", {{0, 10}, {45, 55}, {90, 100}}, {{0, 2}}, {{0, 2}}},
        {"thin runs read surely as digits: 1 1 1, not 川",
         {{0, 10}, {45, 55}, {90, 100}},
         {{0, 0}, {1, 1}, {2, 2}},
         {{0, 0}, {1, 1}, {2, 2}},
         {{0, 0}, {1, 1}, {2, 2}}},
        {"a thin run read as a digit close beside a character: 1 and 口",
         {{0, 10}, {40, 60}, {55, 100}},
         {{0, 0}, {1, 2}},
         {{0, 0}, {1, 2}},
         {{0, 0}}},
        {"two bars as high as the line read as a quote together, as letters apart: ll",
         {{0, 10}, {40, 50}},
         {{0, 0}, {1, 1}, {0, 1}},
         {{0, 0}, {1, 1}},
         {{0, 0}, {1, 1}},
         {{0, 1}}},
        {"thin runs read as digits only poorly: strokes of one character",
         {{0, 10}, {45, 55}, {90, 100}},
         {},
         {{0, 2}},
         {{0, 0}, {1, 1}, {2, 2}}},
    };
    for (const Case& c : cases) {
        Line line(c.xs, {{0, static_cast<int>(c.xs.size()) - 1}});
        ScoreJudge judge(c.sure, c.latin, c.marks);
        EXPECT_EQ(line.Cut(&judge, true), c.expected) << c.what;
    }
}

TEST(GuidedCut, TheWholeLineNeverJoinsAcrossAWideGapNorBeyondACharacter) {
    // Even where the joined ink would read surely: 70 apart is no gap inside a character, and
    // together 250 wide is wider than any character of size 100.
    Line apart({{0, 40}, {45, 80}, {150, 190}, {195, 230}}, {{0, 3}});
    ScoreJudge judge({{0, 3}});
    EXPECT_EQ(apart.Cut(&judge, true), (Groups{{0, 1}, {2, 3}}));
    Line wide({{0, 120}, {130, 250}}, {{0, 1}});
    ScoreJudge wideJudge({{0, 1}});
    EXPECT_EQ(wide.Cut(&wideJudge, true), (Groups{{0, 0}, {1, 1}}));
}

} // namespace
