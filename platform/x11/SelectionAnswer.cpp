/*
 * Decides how to answer a clipboard request without calling the X server. The answer starts as a
 * refusal, and its Property is filled in only after a supported target has matched, so each early
 * return leaves it refused.
 */
#include "platform/x11/SelectionAnswer.h"

#include "platform/Utf8.h"

namespace scribo::platform::x11 {

std::string ToLatin1(const std::string& utf8) {
    std::string out;
    // Works on code points, not bytes: U+00E9 becomes the single byte 0xE9, and U+20AC becomes one
    // '?'.
    for (char32_t c : DecodeUtf8(utf8)) out += c < 0x100 ? static_cast<char>(c) : '?';
    return out;
}

SelectionAnswer AnswerSelectionRequest(const SelectionRequestFields& request, const SelectionAtoms& a, bool owned,
                                       const std::string& utf8, long acquiredAt) {
    SelectionAnswer answer;
    if (!owned || request.Selection != a.Clipboard) return answer;
    const unsigned long target = request.Target;
    // Old clients leave the property out; the target then names it.
    const unsigned long property = request.Property != 0 ? request.Property : target;
    // Property and target are both 0 here, so there is nowhere to put an answer.
    if (property == 0) return answer;
    if (target == a.Targets) {
        answer.Kind = AnswerKind::Targets;
        answer.Type = a.AtomType;
        answer.Atoms = {a.Targets, a.Timestamp, a.Utf8String, a.PlainUtf8, a.CompoundText, a.Text, a.String, a.Plain};
    } else if (target == a.Timestamp) {
        answer.Kind = AnswerKind::Timestamp;
        answer.Type = a.Integer;
        answer.Time = acquiredAt;
    } else if (target == a.Utf8String || target == a.PlainUtf8 || target == a.Text) {
        // TEXT lets the owner choose; UTF-8 loses nothing.
        answer.Kind = AnswerKind::Utf8;
        // The type names the real encoding: a TEXT request is answered as UTF8_STRING, while the
        // plain-text UTF-8 target keeps its own name.
        answer.Type = target == a.PlainUtf8 ? a.PlainUtf8 : a.Utf8String;
        answer.Bytes = utf8;
    } else if (target == a.String || target == a.Plain) {
        answer.Kind = AnswerKind::Latin1;
        answer.Type = target;
        answer.Bytes = ToLatin1(utf8);
    } else if (target == a.CompoundText) {
        answer.Kind = AnswerKind::CompoundText;
        answer.Type = a.CompoundText;
        answer.Bytes = utf8;
    } else {
        // An unknown target leaves before Property is set.
        return answer;
    }
    answer.Property = property;
    return answer;
}

} // namespace scribo::platform::x11
