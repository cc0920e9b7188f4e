#pragma once

#include <string>
#include <vector>

namespace scribo::platform::x11 {

// The atoms a clipboard owner tells apart, as the server numbered them (X11's Atom values).
struct SelectionAtoms {
    unsigned long Clipboard, Targets, Timestamp, Utf8String, Text, CompoundText, PlainUtf8, Plain;
    unsigned long String, AtomType, Integer; // the predefined STRING, ATOM and INTEGER
};

// The fields of a SelectionRequest event that decide the answer; they come from any client.
struct SelectionRequestFields {
    unsigned long Selection = 0, Target = 0, Property = 0;
};

enum class AnswerKind { Refuse, Targets, Timestamp, Utf8, Latin1, CompoundText };

// What goes into the requestor's property, before Xlib writes it. CompoundText carries the UTF-8
// text in Bytes: only Xlib can convert it, so the caller does.
struct SelectionAnswer {
    AnswerKind Kind = AnswerKind::Refuse;
    unsigned long Property = 0; // 0 (None): refused
    unsigned long Type = 0;
    std::string Bytes;                // 8-bit answers
    std::vector<unsigned long> Atoms; // TARGETS
    long Time = 0;                    // TIMESTAMP
};

// The answer to one request for the CLIPBOARD selection while `owned`, holding `utf8`, taken at
// `acquiredAt`. Kept apart from Xlib so that any request a client can send is tested on its own.
SelectionAnswer AnswerSelectionRequest(const SelectionRequestFields& request, const SelectionAtoms& atoms, bool owned,
                                       const std::string& utf8, long acquiredAt);

// ICCCM's STRING is Latin-1; characters beyond it become '?'.
std::string ToLatin1(const std::string& utf8);

} // namespace scribo::platform::x11
