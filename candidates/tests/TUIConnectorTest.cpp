/*
 * Drives a TUIConnector with recognition results, command codes and clock steps, and checks what
 * it does as an exact, ordered list of strings. The recording windows and the connector's
 * OnCommand handler write into the same journal, so an expectation also fixes whether a window
 * changes before or after text is typed. Taking the journal empties it, so each expectation covers
 * just the steps since the previous one. Time moves only when a test advances the manual clock,
 * and the association words come from small files written for the test.
 */
#include "candidates/TUIConnector.h"
#include "core/CommandCodes.h"
#include "platform/fake/ManualClock.h"

#include "AssociationFixture.h"
#include "testing/RecordingCandidateWindows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using namespace scribo;
using scribo::testing::G;
using scribo::testing::RecordingWindows;
using scribo::testing::U;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Journal = std::vector<std::string>;

// Member order matters: windows_ is built on journal_, and connector_ comes last so that it is
// destroyed before the clock and windows it was given.
class Coordinator : public ::testing::Test {
protected:
    // The files must exist before the connector is built, since it can report a missing one as
    // soon as it is constructed.
    void SetUp() override {
        folder_.Write("CiZu.dat", "好 的 人 看\r\n"
                                  "的 确 话\r\n"
                                  "妤 娟\r\n"
                                  "找 到\r\n"
                                  "人 民\r\n"
                                  "看 看见\r\n");
        // The space before each line end is needed: a phrase counts only when a space closes it,
        // so without it 好看 would be lost.
        folder_.Write("Phrase1.phr",
                      "好 好的 好人 好看 \r\n"
                      "问 问题 \r\n" // 问 has phrases but no word line
                      "找 找到 寻找 \r\n"
                      "人 人民 \r\n");
        connector_ = std::make_unique<TUIConnector>(clock_, windows_, folder_.Folder());
        connector_->OnCommand = [this](int code) { Raised(code); };
    }

    // PendingText is read inside the callback, while the command it belongs to is being raised.
    // Codes other than the three typing ones are recorded by number.
    void Raised(int code) {
        if (code == cmSendText) {
            journal_.push_back("send " + U(connector_->PendingText()));
        } else if (code == cmReplaceText) {
            journal_.push_back("replace " + U(connector_->PendingText()));
        } else if (code == cmBackspace) {
            journal_.push_back("backspace");
        } else {
            journal_.push_back("up " + std::to_string(code));
        }
    }

    // Returns what happened since the last call.
    Journal Take() { return std::exchange(journal_, {}); }

    // Takes one string per written character, holding its candidates with the preferred one first.
    // The first candidates together form the typed text: 我找戏, 们门问, 好妤娇 type 我们好.
    void ShowResults(const std::vector<std::string>& utf8) {
        std::vector<std::string> list;
        for (const auto& r : utf8) list.push_back(G(r));
        connector_->ShowResults(list);
    }
    // Three characters 我们好 whose candidates are known; journal emptied.
    void ThreeCharacters() {
        // The last character 好 has both kinds of association, so afterwards the word grid holds
        // 好的人看 and the phrases are 好的, 好人, 好看. The pick tests count positions in these lists.
        ShowResults({"我找戏", "们门问", "好妤娇"});
        Take();
    }

    scribo::testing::AssociationFolder folder_;
    platform::fake::ManualClock clock_;
    Journal journal_;
    RecordingWindows windows_{journal_};
    std::unique_ptr<TUIConnector> connector_;
};

TEST_F(Coordinator, ResultIsTypedAtOnceWithCandidatesAndWordsOfTheLastCharacter) {
    ShowResults({"我找戏", "们门问", "好妤娇"});
    EXPECT_THAT(Take(), ElementsAre("phrases 好的 好人 好看", "words 好的人看", "main 好妤娇", "send 我们好"));
    EXPECT_EQ(connector_->CurrentChar(), 2);
    EXPECT_EQ(U(connector_->TypedText()), "我们好");
}

// An empty candidate list adds nothing to the typed text, yet the main window is still given the
// empty page, so the candidates of the previous result do not stay visible.
TEST_F(Coordinator, ResultWithSingleByteOrEmptyLastCandidateShowsNoWords) {
    ShowResults({"好妤", "a"});
    EXPECT_THAT(Take(), ElementsAre("main a", "send 好a"));
    ShowResults({"好妤", ""}); // the engine found nothing for the last character
    EXPECT_THAT(Take(), ElementsAre("main ", "send 好"));
}

// Two steps back delete 好 and 们, leaving 我 on screen. The choice therefore needs a single
// backspace before 找们好 is typed whole, and the cursor returns to the last character. The words are
// cleared by the first step only.
TEST_F(Coordinator, StepBackTwiceThenChoosingRetypesTheWholeCorrectedResult) {
    ThreeCharacters();
    connector_->StepBack();
    connector_->StepBack();
    EXPECT_THAT(Take(), ElementsAre("backspace", "words cleared", "main 们门问", "backspace", "main 我找戏"));
    EXPECT_EQ(connector_->CurrentChar(), 0);

    connector_->PutCommand(cmPick2);
    EXPECT_THAT(Take(), ElementsAre("backspace", "main 好妤娇", "send 找们好"));
    EXPECT_EQ(connector_->CurrentChar(), 2);
}

// After the step back 人人 is on screen with the cursor at index 1. Looking for the corrected
// character by its value would find the first 人 and give 入人好 instead of 人入好.
TEST_F(Coordinator, CorrectionReplacesThatCharacterNotAnEarlierEqualOne) {
    ShowResults({"人入", "人入", "好妤"});
    connector_->StepBack(); // the second 人 is at the cursor
    Take();
    connector_->PutCommand(cmPick2);
    EXPECT_THAT(Take(), ElementsAre("backspace", "backspace", "main 好妤", "send 人入好"));
}

TEST_F(Coordinator, StepBackPastTheFirstCharacterClearsTheCandidates) {
    ShowResults({"好妤"});
    Take();
    connector_->StepBack();
    EXPECT_THAT(Take(), ElementsAre("backspace", "words cleared", "main cleared"));
    connector_->PutCommand(cmPick1);
    connector_->SwitchCandidate();
    EXPECT_THAT(Take(), IsEmpty());
}

// Nothing follows the last character, so one replace is enough and no backspaces are raised. The
// main window is not redrawn, because a pick leaves the candidate order as it was.
TEST_F(Coordinator, ChoosingOnTheLastCharacterReplacesItAndLooksUpItsWords) {
    ThreeCharacters();
    connector_->PutCommand(cmPick2);
    EXPECT_THAT(Take(), ElementsAre("phrases", "words 妤娟", "replace 妤"));
    EXPECT_EQ(U(connector_->TypedText()), "我们妤");
}

// Unlike a pick, a switch rotates the page, 好妤娇 to 妤娇好, and types the new first candidate. No
// timer may be left, as there is no later text to restore.
TEST_F(Coordinator, SwitchOnTheLastCharacterReplacesItAtOnce) {
    ThreeCharacters();
    connector_->SwitchCandidate();
    EXPECT_THAT(Take(), ElementsAre("main 妤娇好", "replace 妤", "phrases", "words 妤娟"));
    EXPECT_EQ(clock_.ActiveTimerCount(), 0);
}

TEST_F(Coordinator, SwitchOnAnEarlierCharacterRetypesTheResult800msAfterTheLastSwitch) {
    ThreeCharacters();
    connector_->StepBack();
    Take();
    connector_->SwitchCandidate();
    clock_.Advance(500);
    connector_->SwitchCandidate();
    EXPECT_THAT(Take(), ElementsAre("main 门问们", "replace 门", "main 问们门", "replace 问"));
    // The second switch came at 500 ms and restarted the wait, so retyping is due at 1300 ms, not
    // at 800. Then the two characters on screen, 我问, are deleted and 我问好 is typed.
    clock_.Advance(799);
    EXPECT_THAT(Take(), IsEmpty());
    clock_.Advance(1);
    EXPECT_THAT(Take(), ElementsAre("backspace", "backspace", "main 好妤娇", "send 我问好"));
    // The long wait shows that the retyping happens once and does not repeat.
    clock_.Advance(5000);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(Coordinator, SecondPageOffersCandidatesSixToTen) {
    ShowResults({"一二三四五六七八九十"});
    Take();
    connector_->PutCommand(cmNextPage);
    EXPECT_THAT(Take(), ElementsAre("main 六七八九十"));
    // A pick counts within the page shown: second on the second page is candidate 5 + 2 = 7, 七.
    // Paging on from the last page wraps to the first.
    connector_->PutCommand(cmPick2);
    EXPECT_THAT(Take(), ElementsAre("phrases", "words ", "replace 七"));
    connector_->PutCommand(cmNextPage);
    EXPECT_THAT(Take(), ElementsAre("main 一二三四五"));
    EXPECT_TRUE(connector_->FirstPageShown());
}

TEST_F(Coordinator, PagingWithFiveCandidatesOrFewerKeepsTheButtonsOnTheFirstPage) {
    ThreeCharacters();
    connector_->PutCommand(cmNextPage);
    EXPECT_THAT(Take(), IsEmpty());
    // Had the ignored paging moved to an empty second page, this pick would find no candidate.
    connector_->PutCommand(cmPick3);
    EXPECT_THAT(Take(), ElementsAre("phrases", "words ", "replace 娇"));
}

TEST_F(Coordinator, AssociationWordsChainUntilAWordHasNoFollowers) {
    ThreeCharacters();
    // Position 0 of the grid is the key itself, so in 好的人看 the followers start at 1. The picked
    // word becomes the next key, and the main window is cleared because its candidates no longer
    // belong to the character at the cursor.
    connector_->PutCommand(cmPickAssociation + 1); // 的, the first word of the grid
    EXPECT_THAT(Take(), ElementsAre("phrases", "main cleared", "words 的确话", "send 的"));
    connector_->PutCommand(cmPickAssociation + 2); // 话: no word line, the window clears itself
    EXPECT_THAT(Take(), ElementsAre("phrases", "words ", "send 话"));
    // The grid is empty after 话, so the same code that worked before now finds nothing.
    connector_->PutCommand(cmPickAssociation + 1);
    EXPECT_THAT(Take(), IsEmpty());

    ShowResults({"看"});
    Take();
    connector_->PutCommand(cmPickAssociation + 1); // 看 follows itself: typed, never dropped
    EXPECT_THAT(Take(), ElementsAre("phrases", "main cleared", "words 看看见", "send 看"));
}

// Phrases begin with their key, which is already on screen: only the rest is typed, and the words
// after the phrase's last character are offered next.
TEST_F(Coordinator, PickedPhraseTypesWhatFollowsTheTypedCharacterAndChains) {
    ThreeCharacters();
    // 好 is already at the cursor, so 好人 adds only 人, which becomes the next key. Picked text stays
    // out of TypedText, which keeps the recognised result 我们好.
    connector_->PutCommand(cmPickPhrase + 1); // 好人 after 我们好
    EXPECT_THAT(Take(), ElementsAre("phrases 人民", "main cleared", "words 人民", "send 人"));
    connector_->PutCommand(cmPickPhrase); // 人民
    EXPECT_THAT(Take(), ElementsAre("phrases", "words ", "send 民"));
    EXPECT_EQ(U(connector_->TypedText()), "我们好");

    ShowResults({"找"});
    Take();
    connector_->PutCommand(cmPickPhrase + 1); // 寻找 does not begin with 找: typed whole
    EXPECT_THAT(Take(), ElementsAre("phrases 找到 寻找", "main cleared", "words 找到", "send 寻找"));

    ThreeCharacters();
    connector_->PutCommand(cmPunctComma);
    Take();
    // With the comma in between, dropping the first character would leave "，的" on screen, so 好的 is
    // typed in full.
    connector_->PutCommand(cmPickPhrase); // after the comma 好 is no longer at the cursor
    EXPECT_THAT(Take(), ElementsAre("phrases", "main cleared", "words 的确话", "send 好的"));
}

// A phrase can be picked only while the word lookup of the same key has followers. 问 has the
// phrase 问题 but no word line, so the pick is ignored although the phrase was handed to the window.
TEST_F(Coordinator, PhrasesOfAKeyWithoutWordsCannotBePicked) {
    ShowResults({"问"});
    EXPECT_THAT(Take(), ElementsAre("phrases 问题", "words ", "main 问", "send 问"));
    connector_->PutCommand(cmPickPhrase);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(Coordinator, ChoicesThatDoNotExistDoNothing) {
    ThreeCharacters();
    // Position 0 of the grid is the key and not a choice. 好的人看 ends at position 3 and the three
    // phrases at 2, so +4 and +3 are the first positions past the end; 好妤娇 has no fourth or fifth
    // candidate.
    for (int code : {cmPickAssociation, cmPickAssociation + 4, cmPickAssociationLast, cmPickPhrase + 3,
                     cmPickPhraseLast, cmPick4, cmPick5}) {
        connector_->PutCommand(code);
        EXPECT_THAT(Take(), IsEmpty()) << code;
    }
}

TEST_F(Coordinator, PunctuationIsTypedWithoutTouchingTheCandidates) {
    const struct {
        int code;
        const char* text;
    } cases[] = {{cmPunctComma, "，"}, {cmPunctPeriod, "。"}, {cmPunctExclaim, "！"}, {cmPunctQuestion, "？"}};
    ThreeCharacters();
    for (const auto& c : cases) {
        connector_->PutCommand(c.code);
        EXPECT_THAT(Take(), ElementsAre(std::string("send ") + c.text));
    }
    EXPECT_EQ(connector_->CurrentChar(), 2);
    EXPECT_EQ(U(connector_->PageText()), "好妤娇");
}

TEST_F(Coordinator, CorrectingAfterPunctuationKeepsThePunctuationAfterTheResult) {
    ThreeCharacters();
    connector_->PutCommand(cmPunctComma);
    Take();
    // Four backspaces remove 我们好 and the comma, then the corrected result is sent with the comma
    // put back behind it.
    connector_->PutCommand(cmPick2); // the cursor is after the comma: the result is retyped
    EXPECT_THAT(Take(),
                ElementsAre("backspace", "backspace", "backspace", "backspace", "main 好妤娇", "send 我们妤，"));

    connector_->StepBack(); // takes the comma; 妤 is at the cursor again
    EXPECT_THAT(Take(), ElementsAre("backspace", "words cleared", "main 好妤娇"));
    connector_->SwitchCandidate();
    EXPECT_THAT(Take(), ElementsAre("main 妤娇好", "replace 妤", "phrases", "words 妤娟"));
}

TEST_F(Coordinator, WindowsShowAndHideOnlyWhenTheyChangeAndAssociationOffShowsOnlyTheMainWindow) {
    connector_->PutCommand(cmShowCandidates);
    connector_->PutCommand(cmShowCandidates);
    EXPECT_THAT(Take(), ElementsAre("main shown", "words shown"));
    // Each of the three hide codes must hide both windows, and repeating one must record nothing.
    // Every round ends with the windows shown again, ready for the next code.
    for (int hide : {cmHideCandidates, cmHideButton, cmHideMenu}) {
        connector_->PutCommand(hide);
        EXPECT_THAT(Take(), ElementsAre("main hidden", "words hidden")) << hide;
        connector_->PutCommand(hide);
        EXPECT_THAT(Take(), IsEmpty());
        connector_->PutCommand(cmShowCandidates);
        Take();
    }
    connector_->PutCommand(cmHideCandidates);
    // Association off affects showing only: the word window stays hidden, but the result below
    // still fills its phrases and words.
    connector_->Association = false;
    connector_->PutCommand(cmShowCandidates);
    EXPECT_THAT(Take(), ElementsAre("main hidden", "words hidden", "main shown"));
    ShowResults({"好"});
    EXPECT_THAT(Take(), ElementsAre("phrases 好的 好人 好看", "words 好的人看", "main 好", "send 好"));
}

// The countdown is 8000 ms and restarts on each point or command. The point at 7000 and the hover
// at 14000 move the hiding to 22000 ms. The hover also goes up as code 127, so it appears in the
// journal.
TEST_F(Coordinator, AutoHideFollowsTheLastPointOrCommand) {
    connector_->SetAutoHide(true);
    connector_->PutCommand(cmShowCandidates);
    Take();
    clock_.Advance(7000);
    connector_->PutPoint(100, 100, 0);
    clock_.Advance(7000);
    connector_->PutCommand(cmCandidateHover);
    clock_.Advance(7999);
    EXPECT_THAT(Take(), ElementsAre("up 127"));
    clock_.Advance(1);
    EXPECT_THAT(Take(), ElementsAre("main hidden", "words hidden"));
    EXPECT_FALSE(connector_->WindowsShown());
    EXPECT_EQ(clock_.ActiveTimerCount(), 0) << "hidden windows need no countdown";

    // The next command counts down afresh.
    connector_->PutCommand(cmShowCandidates);
    clock_.Advance(7999);
    EXPECT_THAT(Take(), ElementsAre("main shown", "words shown"));
    clock_.Advance(1);
    EXPECT_THAT(Take(), ElementsAre("main hidden", "words hidden"));

    connector_->SetAutoHide(false);
    connector_->PutCommand(cmShowCandidates);
    clock_.Advance(60000);
    EXPECT_THAT(Take(), ElementsAre("main shown", "words shown"));
}

TEST_F(Coordinator, CodesThatAreNotItsOwnGoUpUnchanged) {
    for (int code : {cmCandidateHover, cmBackspace, 250, cmEnterAlt, 299, 300, cmSignatureButton, cmSettingsButton,
                     cmToggleMode, 349, 350, cmSettingsMenu, cmExitMenu, cmPositionKeys, cmTeachMenu, 399, 450, 114}) {
        connector_->PutCommand(code);
        // The backspace code goes up like the others; it is only the fixture that records it as a
        // word instead of a number.
        if (code == cmBackspace) {
            EXPECT_THAT(Take(), ElementsAre("backspace"));
        } else {
            EXPECT_THAT(Take(), ElementsAre("up " + std::to_string(code)));
        }
    }
}

TEST_F(Coordinator, WindowClicksReachTheCoordinatorAndPenModeReachesTheMainWindow) {
    ThreeCharacters();
    // Calls the handlers the connector installed on the windows, just as a click in a window
    // would, so the route from window to coordinator is covered as well.
    connector_->MainForm().OnCommand(cmPick2);
    connector_->WordForm().OnCommand(cmPunctPeriod);
    connector_->SetPenMode(0);
    EXPECT_THAT(Take(), ElementsAre("phrases", "words 妤娟", "replace 妤", "send 。", "pen mode 0"));
}

// Which corrections teach the engine: only a choice among the candidates of a result of one
// character with its ink; a later choice or a step back over it takes the lesson back.
TEST_F(Coordinator, OnlyRealCorrectionsOfOneCharacterTeach) {
    // The values are only compared for equality, to show that the ink handed to OnTeach is the ink
    // that came with the result.
    const std::vector<std::int16_t> ink = {10, 10, 20, 20, -1, 0, -1, -1};
    Journal lessons;
    connector_->OnTeach = [&](const std::vector<std::int16_t>& taught, const std::string& character) {
        lessons.push_back(taught == ink ? "teach " + U(character) : "teach with other ink");
    };
    connector_->OnTakeBack = [&] { lessons.push_back("take back"); };
    // Returns an action to run later, so n is captured by value. It counts from 1: pick(2) sends
    // cmPick2.
    const auto pick = [this](int n) { return [this, n] { connector_->PutCommand(cmPick1 + n - 1); }; };
    const auto select = [this] { connector_->SwitchCandidate(); };
    const auto stepBack = [this] { connector_->StepBack(); };
    const auto word = [this] { connector_->PutCommand(cmPickAssociation + 1); };
    // At most one lesson stands per result. A new choice takes the old lesson back before
    // teaching, and returning to the first candidate only takes it back: three switches over 好妤娇
    // teach 妤, swap it for 娇, then end at 好 with nothing taught.
    const struct {
        const char* name;
        std::vector<std::string> results;
        bool withInk;
        std::vector<std::function<void()>> actions;
        Journal expected;
    } cases[] = {
        {"candidate click", {"好妤娇"}, true, {pick(2)}, {"teach 妤"}},
        {"select key", {"好妤娇"}, true, {select}, {"teach 妤"}},
        {"select key round to the first",
         {"好妤娇"},
         true,
         {select, select, select},
         {"teach 妤", "take back", "teach 娇", "take back"}},
        {"second click replaces the first",
         {"好妤娇"},
         true,
         {pick(2), pick(3)},
         {"teach 妤", "take back", "teach 娇"}},
        {"the first candidate again", {"好妤娇"}, true, {pick(1)}, {}},
        {"word pick", {"好妤娇"}, true, {word}, {}},
        {"word pick after a click keeps the lesson", {"好妤娇"}, true, {pick(2), word}, {"teach 妤"}},
        {"step back", {"好妤娇"}, true, {stepBack}, {}},
        {"step back over a corrected character", {"好妤娇"}, true, {pick(2), stepBack}, {"teach 妤", "take back"}},
        {"a multi-character group", {"我找戏", "好妤娇"}, true, {pick(2), stepBack, pick(2)}, {}},
        {"no ink (pieces joined into one result)", {"好妤娇"}, false, {pick(2)}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one connector, and lessons is emptied before the new result arrives. A
        // result that took back the previous case's lesson would therefore show up as an extra
        // entry: a lesson stands once the next result comes.
        lessons.clear();
        std::vector<std::string> list;
        for (const auto& r : c.results) list.push_back(G(r));
        std::vector<std::vector<std::int16_t>> inks(list.size(), c.withInk ? ink : std::vector<std::int16_t>{});
        connector_->ShowResults(list, inks);
        for (const auto& action : c.actions) action();
        EXPECT_EQ(lessons, c.expected);
    }
}

TEST_F(Coordinator, AMissingAssociationFileIsNamedInsteadOfStoppingTheCoordinator) {
    std::filesystem::remove(folder_.Folder() + "CiZu.dat");
    // A second connector is needed because the fixture's own was built while both files existed.
    // Exactly one problem is expected, as the phrase file is still there.
    TUIConnector connector(clock_, windows_, folder_.Folder());
    ASSERT_EQ(connector.AssociationProblems().size(), 1u);
    EXPECT_NE(connector.AssociationProblems()[0].find(folder_.Folder() + "CiZu.dat"), std::string::npos);
}

} // namespace
