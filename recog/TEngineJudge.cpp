#include "recog/TEngineJudge.h"

#include "engine/Engine.h"
#include "recog/TDataBuffer.h"

namespace scribo {

TEngineJudge::TEngineJudge(TDataBuffer& Buffer, const std::uint16_t& Range)
    : buffer_(Buffer), range_(Range), engine_(std::make_unique<glyphex::Engine>()) {}

TEngineJudge::~TEngineJudge() = default;

bool TEngineJudge::Start(const std::string& DictionaryPath) {
    if (!engine_->StartFromFile(DictionaryPath.c_str())) return false;
    image_ = nullptr;
    return true;
}

bool TEngineJudge::Start(std::span<const std::uint8_t> Image) {
    if (!engine_->StartBorrowed(Image)) return false;
    image_ = Image.data();
    return true;
}

const std::uint8_t* TEngineJudge::Image() const { return engine_->Started() ? image_ : nullptr; }

bool TEngineJudge::Started() const { return engine_->Started(); }

std::int64_t TEngineJudge::Confidence(int FirstStroke, int LastStroke) {
    std::uint16_t candidates[12];
    std::int64_t score = 0;
    engine_->Recognize(buffer_.StrokeRangePoints(FirstStroke, LastStroke), candidates, range_, &score);
    return score;
}

} // namespace scribo
