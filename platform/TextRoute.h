#pragma once

#include <optional>
#include <string_view>

namespace scribo {

// How text reaches the focused program. Direct types every character as a key of its own, which
// terminals take too and which leaves the user's clipboard alone; Clipboard puts the text on the
// clipboard and presses Ctrl+V, one paste for the whole text. Stored in "penova.ini" by these
// names. On the lowest floor, in namespace scribo like Exception.h, because the pen settings
// (settings/) store it and the text sender (output/) follows it, two folders on one floor.
enum class TextRoute { Direct, Clipboard };

inline constexpr TextRoute kDefaultTextRoute = TextRoute::Direct;

inline std::optional<TextRoute> TextRouteFromName(std::string_view name) {
    if (name == "DIRECT") return TextRoute::Direct;
    if (name == "CLIPBOARD") return TextRoute::Clipboard;
    return std::nullopt;
}

inline std::string_view TextRouteName(TextRoute route) { return route == TextRoute::Direct ? "DIRECT" : "CLIPBOARD"; }

} // namespace scribo
