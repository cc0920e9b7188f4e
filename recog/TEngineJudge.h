#pragma once

#include "recog/TReadingJudge.h"

#include <cstdint>
#include <memory>
#include <string>

namespace glyphex {
class Engine;
}

namespace scribo {

class TDataBuffer;

// Reads runs of strokes of the group in a TDataBuffer with the engine's own code, to tell the
// guided cut how surely they read. The engine library's interface answers with candidates only,
// no score, so the judge keeps an engine of its own in this process on the same dictionary
// (about 2 MB more), asked in the recognition range the program uses.
class TEngineJudge : public TReadingJudge {
public:
    TEngineJudge(TDataBuffer& Buffer, const std::uint16_t& Range);
    ~TEngineJudge() override;

    // False when the dictionary cannot be read; the judge then answers 0 to everything.
    bool Start(const std::string& DictionaryPath);
    bool Started() const;
    TReading Read(int FirstStroke, int LastStroke) override;

private:
    TDataBuffer& buffer_;
    const std::uint16_t& range_;
    std::unique_ptr<glyphex::Engine> engine_;
};

} // namespace scribo
