/*
 * Looks for one recorded sound for the whole request first, then for its symbol spelling, and at
 * last speaks it in pieces. FetchKey and FetchChars both end in FetchSymbols when a spelling
 * exists. The returned length belongs to the engine's current buffer, which the caller still has
 * to start.
 */
#include "parlanto/SoundFetcher.h"

#include <sstream>
#include <vector>

namespace scribo {

int SoundFetcher::FetchKey(int code, int speed) {
    if (int length = speech_.GetKBData(code, engine_.NextBuffer())) return length;
    char symbols[256] = {};
    if (speech_.KB2Sym(code, symbols)) return FetchSymbols(symbols, speed);
    return 0;
}

int SoundFetcher::FetchChars(const std::string& text, int speed) {
    if (int length = speech_.GetChrData(text.c_str(), engine_.NextBuffer())) return length;
    char symbols[256] = {};
    if (speech_.Chr2Sym(text.c_str(), symbols)) return FetchSymbols(symbols, speed);
    // No sound for the whole: each character on its own.
    const std::size_t piece = static_cast<std::size_t>(doubleByte_) + 1;
    int length = 0;
    for (std::size_t at = 0; at < text.size(); at += piece) {
        // Starts the piece fetched in the previous round; in the first round length is 0 and
        // nothing starts.
        engine_.StartSound(length, speed);
        length = speech_.GetChrData(text.substr(at, piece).c_str(), engine_.NextBuffer());
        // After a soundless piece the wait stays pending until a later piece has sound.
        if (length != 0) engine_.WaitForCut();
    }
    return length;
}

int SoundFetcher::FetchSymbols(const std::string& symbols, int speed) {
    if (int length = speech_.GetSymData(symbols.c_str(), engine_.NextBuffer())) return length;
    std::istringstream in(symbols);
    std::vector<std::string> parts;
    for (std::string s; in >> s;) parts.push_back(s);
    int length = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        engine_.StartSound(length, speed);
        length = speech_.GetSymData(parts[i].c_str(), engine_.NextBuffer());
        // No wait follows the last piece, so the sound before it may still be pending on return.
        if (i + 1 < parts.size()) engine_.WaitForCut();
    }
    return length;
}

} // namespace scribo
