#pragma once

#include "recog/TDataBuffer.h"
#include "platform/Timer.h"
#include "recog/TEngineJudge.h"
#include "recog/TRecog.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace scribo {

class TRecogEngine;

// Called after every recognition run with the candidate strings, one per character.
using TRecogFinishedEvent = std::function<void(TRecogEngine& Sender, std::vector<std::string>& ResultList)>;

// Collects the ink of handwriting mode, waits for the pen to rest and then cuts the group into
// characters and recognises each of them. The pause timer runs only while the pen is up after a
// stroke: any touch stops it, so recognition happens once, RecogInterval after the last stroke.
class TRecogEngine {
public:
    static constexpr int kDefaultRecogInterval = 600;

    // The engine library and its dictionary are loaded from folder (the program folder by
    // default); throws as TRecog does.
    explicit TRecogEngine(platform::EventLoop& loop, std::string folder = {});
    TRecogEngine(const TRecogEngine&) = delete;
    TRecogEngine& operator=(const TRecogEngine&) = delete;

    void PutPoint(int X, int Y);
    void Reset();
    // Cuts a running pause short: what was written is recognised now, as when the pause ends.
    // Nothing happens while no pause runs.
    void EndPause();

    int RecogRange() const { return recog_.Range; }
    void SetRecogRange(int Range) { recog_.Range = static_cast<std::uint16_t>(Range); }
    // The recognition-guided step of the cut (on by default; without effect when its engine did
    // not start).
    bool GuidedCut() const { return buffer_.GuidedCut(); }
    void SetGuidedCut(bool on) { buffer_.SetGuidedCut(on); }
    // Letters and digits told apart against the line (on by default; off only to measure).
    bool LineFix() const { return lineFix_; }
    void SetLineFix(bool on) { lineFix_ = on; }
    bool SingleChar() const { return buffer_.SingleChar(); }
    void SetSingleChar(bool on) { buffer_.SetSingleChar(on); }
    int RecogInterval() const { return recogInterval_; }
    void SetRecogInterval(int ms);

    const std::vector<std::string>& ResultList() const { return resultList_; }
    // The engine point array of each result, in the same order; empty where a result stands for
    // more than one cut character (two pieces joined by the fix-ups).
    const std::vector<std::vector<std::int16_t>>& ResultInk() const { return resultInk_; }
    void SetResultList(const std::vector<std::string>& list) { resultList_ = list; }

    TRecogFinishedEvent OnRecogFinished;

    bool PenDown() const { return penDown_; }
    bool Pausing() const { return timer_->IsActive(); }
    TDataBuffer& DataBuffer() { return buffer_; }
    TRecog& Recog() { return recog_; }
    const TEngineJudge& Judge() const { return judge_; }

private:
    void RecognitionRun();
    void Finished();

    TRecog recog_;
    TDataBuffer buffer_;
    TEngineJudge judge_{buffer_, recog_.Range};
    std::unique_ptr<platform::Timer> timer_;
    int recogInterval_ = kDefaultRecogInterval;
    bool penDown_ = false;
    bool lineFix_ = true;
    std::vector<std::string> resultList_;
    std::vector<std::vector<std::int16_t>> resultInk_;
};

} // namespace scribo
