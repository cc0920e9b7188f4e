// The clipboard owner's answer to a selection request: any client can send any atoms, and the
// text is whatever was recognised. A refusal names no property; an answer goes to the property
// asked for (or, from an old client, the target) and carries the whole text in the form asked.
#include "fuzz/FuzzSupport.h"
#include "platform/Utf8.h"
#include "platform/x11/SelectionAnswer.h"

using namespace scribo;
using namespace scribo::platform::x11;

namespace {

const SelectionAtoms kAtoms{301, 302, 303, 304, 305, 306, 307, 308, 31, 4, 19};

// Mostly atoms the owner knows, sometimes anything at all (None included).
unsigned long PickAtom(fuzz::Bytes& in) {
    const std::uint8_t pick = in.Byte();
    const unsigned long known[] = {
        kAtoms.Clipboard,    kAtoms.Targets,   kAtoms.Timestamp, kAtoms.Utf8String, kAtoms.Text,
        kAtoms.CompoundText, kAtoms.PlainUtf8, kAtoms.Plain,     kAtoms.String,     0};
    if (pick < 200) return known[pick % std::size(known)];
    return static_cast<unsigned long>(in.UInt16()) | (static_cast<unsigned long>(in.UInt16()) << 16);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Bytes in(data, size);
    SelectionRequestFields request;
    request.Selection = PickAtom(in);
    request.Target = PickAtom(in);
    request.Property = PickAtom(in);
    const bool owned = in.Byte() & 1;
    const std::string text(in.Take(size));
    const SelectionAnswer a = AnswerSelectionRequest(request, kAtoms, owned, text, 42);

    const bool refused = a.Kind == AnswerKind::Refuse;
    if (refused != (a.Property == 0)) __builtin_trap();
    if (!refused && (!owned || request.Selection != kAtoms.Clipboard)) __builtin_trap();
    if (!refused && a.Property != (request.Property != 0 ? request.Property : request.Target)) __builtin_trap();
    if ((a.Kind == AnswerKind::Utf8 || a.Kind == AnswerKind::CompoundText) && a.Bytes != text) __builtin_trap();
    if (a.Kind == AnswerKind::Latin1 && a.Bytes.size() != platform::DecodeUtf8(text).size()) __builtin_trap();
    return 0;
}
