/*
 * Checks AnswerSelectionRequest without an X server: requests, atoms and times are plain numbers
 * passed in, and the answer is compared field by field. The first test runs a table of text
 * targets and refusals, the second asks for the target list and the timestamp.
 */
#include "platform/x11/SelectionAnswer.h"

#include <gtest/gtest.h>

using namespace scribo::platform::x11;

namespace {

// Made-up numbers: the answer must go by the server's atoms, whatever they are.
const SelectionAtoms kAtoms{
    /*Clipboard*/ 301,    /*Targets*/ 302,   /*Timestamp*/ 303, /*Utf8String*/ 304, /*Text*/ 305,
    /*CompoundText*/ 306, /*PlainUtf8*/ 307, /*Plain*/ 308,     /*String*/ 31,      /*Atom*/ 4,
    /*Integer*/ 19};
// Differs from each atom above, so an answer that mixes up property and type shows.
constexpr unsigned long kProperty = 900;
constexpr unsigned long kUnknownTarget = 999;

} // namespace

TEST(SelectionAnswer, EachTargetGetsItsFormAndAnythingElseIsRefused) {
    const std::string text = "中文 é";
    struct Case {
        unsigned long selection, target, property;
        bool owned;
        AnswerKind kind;
        unsigned long type, answeredProperty;
        std::string bytes;
    };
    // Each row holds the request and ownership, then the expected kind, type, property and bytes.
    // In the Latin-1 rows the two Chinese characters become one ? each and é the single byte E9.
    // The row with property 0 expects 304, its own target, as the property.
    const Case cases[] = {
        {301, 304, kProperty, true, AnswerKind::Utf8, 304, kProperty, text},
        {301, 305, kProperty, true, AnswerKind::Utf8, 304, kProperty, text},         // TEXT: owner's choice
        {301, 307, kProperty, true, AnswerKind::Utf8, 307, kProperty, text},         // text/plain;charset=utf-8
        {301, 31, kProperty, true, AnswerKind::Latin1, 31, kProperty, "?? \xE9"},    // STRING is Latin-1
        {301, 308, kProperty, true, AnswerKind::Latin1, 308, kProperty, "?? \xE9"},  // text/plain
        {301, 306, kProperty, true, AnswerKind::CompoundText, 306, kProperty, text}, // Xlib converts it
        {301, 304, 0, true, AnswerKind::Utf8, 304, 304, text},                       // old client: target names it
        {301, 304, kProperty, false, AnswerKind::Refuse, 0, 0, ""},                  // no longer ours
        {1, 304, kProperty, true, AnswerKind::Refuse, 0, 0, ""},                     // PRIMARY is not served
        {301, kUnknownTarget, kProperty, true, AnswerKind::Refuse, 0, 0, ""},
        {301, 0, 0, true, AnswerKind::Refuse, 0, 0, ""},
    };
    for (const Case& c : cases) {
        // The rows share the checks below, so a failure is traced to its row by target and
        // property.
        SCOPED_TRACE(testing::Message() << "target " << c.target << " property " << c.property);
        const SelectionAnswer a =
            AnswerSelectionRequest({c.selection, c.target, c.property}, kAtoms, c.owned, text, 77);
        EXPECT_EQ(a.Kind, c.kind);
        EXPECT_EQ(a.Property, c.answeredProperty);
        EXPECT_EQ(a.Type, c.type);
        EXPECT_EQ(a.Bytes, c.bytes);
    }
}

TEST(SelectionAnswer, TargetsListEveryFormAndTheTimestampIsWhenTheClipboardWasTaken) {
    const SelectionAnswer targets = AnswerSelectionRequest({301, 302, kProperty}, kAtoms, true, "字", 77);
    EXPECT_EQ(targets.Kind, AnswerKind::Targets);
    EXPECT_EQ(targets.Type, kAtoms.AtomType);
    // The comparison includes the order: the same atoms listed differently would fail.
    EXPECT_EQ(targets.Atoms, (std::vector<unsigned long>{302, 303, 304, 307, 306, 305, 31, 308}));

    const SelectionAnswer stamp = AnswerSelectionRequest({301, 303, kProperty}, kAtoms, true, "字", 77);
    EXPECT_EQ(stamp.Kind, AnswerKind::Timestamp);
    EXPECT_EQ(stamp.Type, kAtoms.Integer);
    // 77 is the time handed in as the last argument, and it must come back unchanged.
    EXPECT_EQ(stamp.Time, 77);
}
