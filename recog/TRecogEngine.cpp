#include "recog/TRecogEngine.h"

#include "platform/Log.h"

#include "recog/LatinLineFix.h"
#include "recog/TwoPieceFix.h"

#include <chrono>
#include <string>

namespace scribo {

namespace {

// An engine point array up to and with its end pair; empty for none.
std::vector<std::int16_t> CopyOfPoints(const std::int16_t* points) {
    std::vector<std::int16_t> copy;
    if (!points) return copy;
    std::size_t n = 0;
    while (points[n] != -1 || points[n + 1] != -1) n += 2;
    return std::vector<std::int16_t>(points, points + n + 2);
}

} // namespace

TRecogEngine::TRecogEngine(platform::EventLoop& loop, std::string folder) : recog_(folder), timer_(loop.CreateTimer()) {
    timer_->SetHandler([this] { RecognitionRun(); });
    // Without its judge the cut falls back on the box rules alone; recognition is not affected.
    if (judge_.Start(recog_.Dictionary())) {
        buffer_.SetReadingJudge(&judge_);
    } else {
        platform::LogError("recog", "the guided cut has no engine; the box rules cut alone");
    }
}

void TRecogEngine::SetRecogInterval(int ms) {
    recogInterval_ = ms;
    // A running pause takes the new length from now, as a window timer does when its interval changes.
    if (timer_->IsActive()) timer_->Start(recogInterval_);
}

void TRecogEngine::PutPoint(int X, int Y) {
    if (X != 0 || Y != 0) {
        timer_->Stop();
        penDown_ = true;
    } else {
        if (penDown_) timer_->Start(recogInterval_);
        penDown_ = false;
    }
    buffer_.PutPoint(X, Y);
}

void TRecogEngine::Reset() {
    timer_->Stop();
    buffer_.Reset();
    penDown_ = false;
}

void TRecogEngine::EndPause() {
    if (timer_->IsActive()) RecognitionRun();
}

void TRecogEngine::RecognitionRun() {
    timer_->Stop();
    // For measuring the way from the end of the pause to the text in the target (tools/scribolatency).
    platform::LogDebug("recog", "pen-up pause over at " +
                                    std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(
                                                       std::chrono::steady_clock::now().time_since_epoch())
                                                       .count()) +
                                    " us");
    if (!buffer_.Finish()) {
        // The whole group was one short stroke: nothing to recognise, but the owner hears of it.
        resultList_.clear();
        resultInk_.clear();
        Finished();
        return;
    }
    if (buffer_.CharacterCount() == 0) return;
    resultList_.clear();
    resultInk_.clear();
    std::vector<TInkBox> boxes;
    for (int i = 0; i < buffer_.CharacterCount(); ++i) {
        const std::int16_t* points = buffer_.CharacterPoints(i);
        resultList_.push_back(recog_.Recognize(points));
        resultInk_.push_back(CopyOfPoints(points));
        boxes.push_back(buffer_.CharacterInkBox(i));
        ApplyTwoPieceFix(resultList_);
        if (resultInk_.size() > resultList_.size()) {
            // Two pieces became one result: no single ink stands for it.
            resultInk_.resize(resultList_.size());
            resultInk_.back().clear();
            boxes.pop_back();
            boxes.back() = boxes.back().United(buffer_.CharacterInkBox(i));
        }
    }
    // Letters and digits are told apart against the line, which the engine never sees.
    if (lineFix_) ApplyLatinLineFix(resultList_, boxes, recog_.Range);
    Finished();
}

void TRecogEngine::Finished() {
    if (OnRecogFinished) OnRecogFinished(*this, resultList_);
}

} // namespace scribo
