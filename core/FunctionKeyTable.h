#pragma once

#include <cstdint>
#include <string_view>

namespace scribo {

// What the root does with a function key (codes cmFunctionKeyFirst..cmFunctionKeyLast).
enum class FunctionKeyKind {
    Key,     // synthesise VirtualKey with Modifiers
    Send,    // type Text (GBK)
    Special, // an action of the root itself, named by Special
};

enum class FunctionKeySpecial {
    None,
    ToggleMode, // handwriting <-> mouse, and tell the coordinator
    Signature,  // enter signature mode
    WebBrowser, // start the browser registered for web pages
    Mail,       // open "mailto:"
};

struct FunctionKeyAction {
    int Code = 0;
    FunctionKeyKind Kind = FunctionKeyKind::Key;
    std::uint8_t VirtualKey = 0;
    std::uint8_t Modifiers = 0;
    std::string_view Text; // GBK bytes, for Send
    FunctionKeySpecial Special = FunctionKeySpecial::None;
};

// The root's action for a function key, or null when the root does nothing with it (unnamed codes,
// and the keys only the auxiliary keys execute: shut-down, volume, mute, calculator).
const FunctionKeyAction* FindFunctionKeyAction(int code);

} // namespace scribo
