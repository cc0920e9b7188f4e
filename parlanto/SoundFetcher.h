#pragma once

#include "parlanto/PlaybackEngine.h"
#include "parlanto/SpeechFunctions.h"

#include <string>

namespace scribo {

// Fetches the sound of a key, a character string or a symbol string into the playback engine's
// current buffer, falling back to symbol spellings and to speaking piece by piece. Earlier pieces
// of a multi-piece sound are played here; the last piece is left for the caller to start.
class SoundFetcher {
public:
    SoundFetcher(SpeechFunctions& speech, PlaybackEngine& engine, int doubleByte)
        : speech_(speech), engine_(engine), doubleByte_(doubleByte) {}

    int FetchKey(int code, int speed);
    int FetchChars(const std::string& text, int speed);
    int FetchSymbols(const std::string& symbols, int speed);

private:
    SpeechFunctions& speech_;
    PlaybackEngine& engine_;
    int doubleByte_;
};

} // namespace scribo
