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

TReading TEngineJudge::Read(int FirstStroke, int LastStroke) {
    std::uint16_t candidates[12] = {};
    TReading reading;
    if (engine_->Recognize(buffer_.StrokeRangePoints(FirstStroke, LastStroke), candidates, range_,
                           &reading.Confidence) > 0) {
        // Codes are GBK with the lead byte low: the full-width digits and letters are A3B0..A3FA,
        // and the bar A3FC is the shape of l, I and 1 as well.
        const unsigned lead = candidates[0] & 0xFF, trail = candidates[0] >> 8;
        reading.Latin = lead == 0xA3 && ((trail >= 0xB0 && trail <= 0xB9) || (trail >= 0xC1 && trail <= 0xDA) ||
                                         (trail >= 0xE1 && trail <= 0xFA) || trail == 0xFC);
        // Quotes, commas and dots: ＂＇，．｀ and 、。·‘’“”.
        reading.SmallMark =
            (lead == 0xA3 && (trail == 0xA2 || trail == 0xA7 || trail == 0xAC || trail == 0xAE || trail == 0xE0)) ||
            (lead == 0xA1 && (trail == 0xA2 || trail == 0xA3 || trail == 0xA4 || (trail >= 0xAE && trail <= 0xB1)));
    }
    return reading;
}

} // namespace scribo
