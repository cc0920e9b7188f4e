#include "recog/TEngineJudge.h"

#include "engine/Engine.h"
#include "recog/TDataBuffer.h"

namespace scribo {

TEngineJudge::TEngineJudge(TDataBuffer& Buffer, const std::uint16_t& Range)
    : buffer_(Buffer), range_(Range), engine_(std::make_unique<glyphex::Engine>()) {}

TEngineJudge::~TEngineJudge() = default;

bool TEngineJudge::Start(const std::string& DictionaryPath) { return engine_->StartFromFile(DictionaryPath.c_str()); }

bool TEngineJudge::Started() const { return engine_->Started(); }

std::int64_t TEngineJudge::Confidence(int FirstStroke, int LastStroke) {
    std::uint16_t candidates[12];
    std::int64_t score = 0;
    engine_->Recognize(buffer_.StrokeRangePoints(FirstStroke, LastStroke), candidates, range_, &score);
    return score;
}

} // namespace scribo
