// Ink-lines files, and the ink they hold written into the data buffer as pen points: every
// character handed to the engine must be a well-formed point array.
#include "ink/InkLines.h"
#include "recog/TDataBuffer.h"

#include <cstdint>
#include <string_view>

using namespace scribo;

namespace {

void CheckPointArray(const std::int16_t* words) {
    if (!words) __builtin_trap();
    for (std::size_t i = 0;; i += 2) {
        if (words[i] == -1 && words[i + 1] == -1) return;
        if (words[i] == -1 && words[i + 1] == 0) continue;
        if (words[i] < 0 || words[i + 1] < 0) __builtin_trap(); // a coordinate read as a marker
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TDataBuffer buffer;
    buffer.SetSingleChar(size % 7 == 0);
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (const auto sample = ParseInkLine(text.substr(start, end - start))) {
            for (const auto& stroke : sample->Strokes) {
                for (const auto& p : stroke) buffer.PutPoint(p.X, p.Y);
                buffer.PutPoint(0, 0);
            }
        }
        start = end + 1;
    }
    if (buffer.Finish())
        for (int i = 0; i < buffer.CharacterCount(); ++i) CheckPointArray(buffer.CharacterPoints(i));
    if (buffer.CharacterPoints(buffer.CharacterCount()) != nullptr) __builtin_trap();
    return 0;
}
