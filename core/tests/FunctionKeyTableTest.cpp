/*
 * Checks the lookup that turns a function key code into an action: a key press with modifiers, a
 * text to send, or a special action. The first two tests walk tables of expected results, the
 * third checks single codes, and the last pins codes for which FindFunctionKeyAction must return
 * null. The tests share no state, so their order does not matter.
 */
#include "core/CommandCodes.h"
#include "core/FunctionKeyTable.h"
#include "platform/Gbk.h"
#include "platform/VirtualKeys.h"

#include <gtest/gtest.h>

using namespace scribo;

namespace {

struct KeyCase {
    int code;
    std::uint8_t vk;
    std::uint8_t modifiers;
};

struct TextCase {
    int code;
    const char* utf8;
};

} // namespace

TEST(FunctionKeyTable, KeysCarryWindowsVirtualKeysAndModifiers) {
    // Back and Forward reuse the arrows' virtual keys 0x25 and 0x27, so only ModAlt tells them
    // from cmFnLeft and cmFnRight. Letters and digits use their ASCII codes as virtual keys.
    const KeyCase cases[] = {
        {cmFnSpace, 0x20, 0},    {cmFnBackspace, 0x08, 0}, {cmFnEnter, 0x0D, 0},        {cmFnDelete, 0x2E, 0},
        {cmFnLeft, 0x25, 0},     {cmFnRight, 0x27, 0},     {cmFnUp, 0x26, 0},           {cmFnDown, 0x28, 0},
        {cmFnSend, 'S', ModAlt}, {cmFnBack, 0x25, ModAlt}, {cmFnForward, 0x27, ModAlt}, {cmFnPlayPause, 0xB3, 0},
        {cmFnDecimal, 0x6E, 0},  {cmFnAdd, 0x6B, 0},       {cmFnSubtract, 0x6D, 0},     {cmFnMultiply, 0x6A, 0},
        {cmFnDivide, 0x6F, 0},   {cmFnDigit0, '0', 0},     {cmFnDigit5, '5', 0},        {cmFnDigit9, '9', 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.code);
        const FunctionKeyAction* action = FindFunctionKeyAction(c.code);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->Kind, FunctionKeyKind::Key);
        EXPECT_EQ(action->VirtualKey, c.vk);
        EXPECT_EQ(action->Modifiers, c.modifiers);
    }
    // The digit codes must run without gaps from cmFnDigit0, since the code is computed here: n =
    // 7 has to give 0x37, the virtual key of '7'.
    for (int n = 0; n <= 9; ++n) {
        EXPECT_EQ(FindFunctionKeyAction(cmFnDigit0 + n)->VirtualKey, 0x30 + n);
    }
}

TEST(FunctionKeyTable, TextsAreGbk) {
    const TextCase cases[] = {
        {cmFnComma, "，"},    {cmFnPause, "、"},   {cmFnPeriod, "。"}, {cmFnColon, "："},    {cmFnSemicolon, "；"},
        {cmFnQuestion, "？"}, {cmFnExclaim, "！"}, {cmFnAt, "@"},      {cmFnAmpersand, "&"}, {cmFnPercent, "％"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.code);
        const FunctionKeyAction* action = FindFunctionKeyAction(c.code);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->Kind, FunctionKeyKind::Send);
        // The action holds GBK bytes, so the UTF-8 literal is converted first; compared directly,
        // the full-width marks would differ while @ and & would still match.
        EXPECT_EQ(action->Text, platform::Utf8ToGbk(c.utf8));
    }
}

TEST(FunctionKeyTable, SpecialsNameTheRootsOwnActions) {
    EXPECT_EQ(FindFunctionKeyAction(cmFnToggleMode)->Special, FunctionKeySpecial::ToggleMode);
    EXPECT_EQ(FindFunctionKeyAction(cmFnSignature)->Special, FunctionKeySpecial::Signature);
    EXPECT_EQ(FindFunctionKeyAction(cmFnWeb)->Special, FunctionKeySpecial::WebBrowser);
    EXPECT_EQ(FindFunctionKeyAction(cmFnMail)->Special, FunctionKeySpecial::Mail);
}

TEST(FunctionKeyTable, UnnamedAndAuxiliaryOnlyCodesDoNothingAtTheRoot) {
    for (int code = 462; code <= 469; ++code) {
        EXPECT_EQ(FindFunctionKeyAction(code), nullptr) << code;
    }
    for (int code : {cmFnShutDown, cmFnVolumeUp, cmFnVolumeDown, cmFnMute, cmFnCalculator}) {
        EXPECT_EQ(FindFunctionKeyAction(code), nullptr) << code;
    }
    for (int code = 504; code <= cmFunctionKeyLast; ++code) {
        EXPECT_EQ(FindFunctionKeyAction(code), nullptr) << code;
    }
    EXPECT_EQ(FindFunctionKeyAction(cmEnter), nullptr);
    // Both 450 and 549 belong to the range. Being a function key does not imply an action: 462
    // lies inside it and still finds none.
    EXPECT_TRUE(IsFunctionKey(450) && IsFunctionKey(549) && !IsFunctionKey(449) && !IsFunctionKey(550));
}
