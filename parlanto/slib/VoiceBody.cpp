/*
 * Skips the fixed-size header of a voice library file and reads the text after it line by line, by
 * keyword.
 */
#include "parlanto/slib/VoiceBody.h"

#include "parlanto/VoiceLibrary.h"

#include <sstream>

namespace scribo {

std::optional<VoiceBody> ParseVoiceBody(std::string_view file) {
    if (file.size() <= kVoiceLibHeaderSize) return std::nullopt;
    std::istringstream in{std::string(file.substr(kVoiceLibHeaderSize))};
    VoiceBody body;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "voice") words >> body.voiceName;
        // Order matters: SLGetSymData turns a two-byte code into an index into this table.
        if (key == "syllables")
            for (std::string s; words >> s;) body.syllables.push_back(s);
    }
    if (body.voiceName.empty()) return std::nullopt;
    return body;
}

} // namespace scribo
