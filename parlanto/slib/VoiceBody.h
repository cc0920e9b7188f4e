#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scribo {

// A voice library file is small: its 24-byte header, then lines of text. Anything much larger is
// not one of ours (and /dev/zero would never end).
inline constexpr std::size_t kMaxVoiceLibraryBytes = 1 << 20;

// What the text after the header says: the espeak-ng voice ("voice NAME") and the syllable table
// ("syllables a ai an ..."), in lines of blank-separated words.
struct VoiceBody {
    std::string voiceName;
    std::vector<std::string> syllables;
};

// The body of a whole voice library file; nothing when it names no voice.
std::optional<VoiceBody> ParseVoiceBody(std::string_view file);

} // namespace scribo
