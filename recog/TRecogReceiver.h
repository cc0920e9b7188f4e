#pragma once

#include "core/TModeReceiver.h"
#include "ink/render/TFrontSign.h"
#include "virtualkeys/TDataTrigger.h"
#include "recog/TRecogEngine.h"

#include <memory>
#include <string>
#include <string_view>

namespace scribo {

// The receiver of handwriting mode. Every point goes to the virtual-key trigger first, then to the
// recognition engine, then to the live ink; when candidates are ready it raises cmRecognized and
// the engine's ResultList holds them. Any command passing through drops the ink and a pending
// recognition.
class TRecogReceiver : public TModeReceiver {
public:
    // Takes the live ink renderer over. Engine library, dictionary and data definition file are
    // looked for in folder (the program folder by default). Throws as TRecog does when the engine
    // cannot start.
    TRecogReceiver(platform::EventLoop& loop, std::unique_ptr<TFrontSign> ink, std::string folder = {});

    void Reset() override;
    void PutPoint(int X, int Y, int State) override;
    void PutCommand(int Code) override;

    // Key: "R", the layout letter and the file name run together.
    void LoadKeys(std::string_view Key) override { trigger_.LoadKeys(Key); }

    TRecogEngine& Engine() { return engine_; }
    TDataTrigger& Trigger() { return trigger_; }
    TFrontSign& Ink() { return *ink_; }

private:
    void RecogFinished(std::vector<std::string>& resultList);

    TDataTrigger trigger_;
    std::unique_ptr<TFrontSign> ink_;
    TRecogEngine engine_;
};

} // namespace scribo
