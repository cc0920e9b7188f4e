#pragma once

#include <optional>
#include <string_view>

namespace scribo {

// How text reaches the focused program. Direct types every character as a key of its own, which
// terminals take too and which leaves the user's clipboard alone; Clipboard puts the text on the
// clipboard and presses Ctrl+V, one paste for the whole text; Im commits the whole text through
// the desktop's input-method framework (fcitx5, IBus), which reaches Wayland programs too. Auto
// takes the framework when it has a focused input context and Direct otherwise; the clipboard
// only ever when asked for. Stored in "penova.ini" by these names; the numbers are the settings
// dialog's button ids, so new routes go at the end. On the lowest floor, in namespace scribo like
// Exception.h, because the pen settings (settings/) store it and the text sender (output/)
// follows it, two folders on one floor.
enum class TextRoute { Direct, Clipboard, Im, Auto };

inline constexpr TextRoute kDefaultTextRoute = TextRoute::Auto;

inline std::optional<TextRoute> TextRouteFromName(std::string_view name) {
    if (name == "DIRECT") return TextRoute::Direct;
    if (name == "CLIPBOARD") return TextRoute::Clipboard;
    if (name == "IM") return TextRoute::Im;
    if (name == "AUTO") return TextRoute::Auto;
    return std::nullopt;
}

inline std::string_view TextRouteName(TextRoute route) {
    switch (route) {
    case TextRoute::Direct: return "DIRECT";
    case TextRoute::Clipboard: return "CLIPBOARD";
    case TextRoute::Im: return "IM";
    case TextRoute::Auto: return "AUTO";
    }
    return "AUTO";
}

} // namespace scribo
