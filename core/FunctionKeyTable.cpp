/*
 * Looks up what the root does for a function-key code: synthesise a key, type GBK text or run a
 * special action. Small constexpr builders fill one constant array, each leaving the fields its
 * kind does not use empty or zero, and the lookup searches that array by code. The array is a
 * compile-time constant, so the pointers handed out stay valid for the whole run.
 */
#include "core/FunctionKeyTable.h"

#include "core/CommandCodes.h"
#include "platform/VirtualKeys.h"

#include <array>

namespace scribo {
namespace {

using enum FunctionKeyKind;

// Modifiers default to 0, a bare key press; cmFnSend passes VK_S with ModAlt and so gives Alt+S.
constexpr FunctionKeyAction KeyAction(int code, std::uint8_t vk, std::uint8_t modifiers = 0) {
    return {code, Key, vk, modifiers, {}, FunctionKeySpecial::None};
}

// Text keeps a view of gbk, not a copy, so the bytes must outlive the table; string literals do.
constexpr FunctionKeyAction SendAction(int code, std::string_view gbk) {
    return {code, Send, 0, 0, gbk, FunctionKeySpecial::None};
}

constexpr FunctionKeyAction SpecialAction(int code, FunctionKeySpecial special) {
    return {code, Special, 0, 0, {}, special};
}

// n must be 0 to 9. The digit key codes are consecutive, so Digit(7) is 0x30 + 7 = 0x37.
constexpr std::uint8_t Digit(int n) { return static_cast<std::uint8_t>(VK_0 + n); }

// The size is deduced from the rows, so a new action needs just a new row. Order is free, but keep
// codes unique: the search stops at the first match.
constexpr std::array kActions{
    SpecialAction(cmFnToggleMode, FunctionKeySpecial::ToggleMode),
    KeyAction(cmFnSpace, VK_SPACE),
    KeyAction(cmFnBackspace, VK_BACK),
    KeyAction(cmFnEnter, VK_RETURN),
    KeyAction(cmFnDelete, VK_DELETE),
    SendAction(cmFnComma, "\xA3\xAC"),     // full-width comma
    SendAction(cmFnPause, "\xA1\xA2"),     // enumeration comma
    SendAction(cmFnPeriod, "\xA1\xA3"),    // ideographic full stop
    SendAction(cmFnColon, "\xA3\xBA"),     // full-width colon
    SendAction(cmFnSemicolon, "\xA3\xBB"), // full-width semicolon
    SendAction(cmFnQuestion, "\xA3\xBF"),  // full-width question mark
    SendAction(cmFnExclaim, "\xA3\xA1"),   // full-width exclamation mark
    KeyAction(cmFnLeft, VK_LEFT),
    KeyAction(cmFnRight, VK_RIGHT),
    KeyAction(cmFnUp, VK_UP),
    KeyAction(cmFnDown, VK_DOWN),
    SpecialAction(cmFnSignature, FunctionKeySpecial::Signature),
    KeyAction(cmFnSend, VK_S, ModAlt),
    SpecialAction(cmFnWeb, FunctionKeySpecial::WebBrowser),
    SpecialAction(cmFnMail, FunctionKeySpecial::Mail),
    KeyAction(cmFnBack, VK_LEFT, ModAlt),
    KeyAction(cmFnForward, VK_RIGHT, ModAlt),
    SendAction(cmFnAt, "@"),
    SendAction(cmFnAmpersand, "&"),
    SendAction(cmFnPercent, "\xA3\xA5"), // full-width percent sign
    // The Ctrl+P fallback served systems without media keys; every X server we run on has them.
    KeyAction(cmFnPlayPause, VK_MEDIA_PLAY_PAUSE),
    KeyAction(cmFnDecimal, VK_DECIMAL),
    KeyAction(cmFnDigit0, Digit(0)),
    KeyAction(cmFnDigit1, Digit(1)),
    KeyAction(cmFnDigit2, Digit(2)),
    KeyAction(cmFnDigit3, Digit(3)),
    KeyAction(cmFnDigit4, Digit(4)),
    KeyAction(cmFnDigit5, Digit(5)),
    KeyAction(cmFnDigit6, Digit(6)),
    KeyAction(cmFnDigit7, Digit(7)),
    KeyAction(cmFnDigit8, Digit(8)),
    KeyAction(cmFnDigit9, Digit(9)),
    KeyAction(cmFnAdd, VK_ADD),
    KeyAction(cmFnSubtract, VK_SUBTRACT),
    KeyAction(cmFnMultiply, VK_MULTIPLY),
    KeyAction(cmFnDivide, VK_DIVIDE),
};

} // namespace

const FunctionKeyAction* FindFunctionKeyAction(int code) {
    for (const FunctionKeyAction& action : kActions) {
        if (action.Code == code) {
            return &action;
        }
    }
    // A normal outcome: 484 (cmFnVolumeUp) has no row, so callers must test for null.
    return nullptr;
}

} // namespace scribo
