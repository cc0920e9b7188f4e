#pragma once

#include "platform/PostedMessage.h"

#include <cstdint>
#include <optional>
#include <string>

namespace scribo {

// Window message that other programs post to the panel, and the thread messages by which the
// panel drives the speech control thread.
enum VoiceMessage : std::uint32_t {
    VM_TRAYNOTIFY = 1024,
    VM_QUIT = 2024,
    VM_SETMODE = 2025,
    VM_PAUSE = 2026,
    VM_RESUME = 2027,
    VM_SPEAKBYTE = 2028,
    VM_PINYINKEY = 2029,
    VM_IMECHAR = 2030,
    VM_OTHERIMECHAR = 2031,
    VM_SYMBOLS = 2032,
};

// The window message that ends the program when another program posts it to the panel.
inline constexpr std::uint32_t WM_DESTROY_MESSAGE = 2;

enum OutputModes : int { MODE_NONE = 0, MODE_PROMPT = 1, MODE_READ = 2 };

// A thread message. Text carries what a pointer carried between threads of one program: the
// symbol string of VM_SYMBOLS and the text to read with VM_SETMODE 2.
struct ThreadMessage {
    std::uint32_t Message = 0;
    std::int64_t WParam = 0;
    std::int64_t LParam = 0;
    std::string Text;
};

// What the panel hands on to the speech control thread of a message another program posted: a
// text byte (only its low byte) with its speed adjustment. Nothing else another program posts
// reaches the thread; the request to end is the panel's own business.
inline std::optional<ThreadMessage> SpeechMessageFor(const platform::PostedMessage& message) {
    if (message.Message != VM_SPEAKBYTE) return std::nullopt;
    return ThreadMessage{VM_SPEAKBYTE, message.WParam & 0xFF, message.LParam, {}};
}

} // namespace scribo
