#pragma once

#include "core/TModeReceiver.h"
#include "ink/render/TFrontSign.h"
#include "virtualkeys/TDataTrigger.h"
#include "recog/TRecogEngine.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace scribo {

// The receiver of handwriting mode. Every point goes to the virtual-key trigger first, then to the
// recognition engine, then to the live ink; when candidates are ready it raises cmRecognized and
// the engine's ResultList holds them. Any command passing through drops the ink and a pending
// recognition.
//
// A stroke that begins on a printed key is held back from the engine and the ink until it shows
// what it is. Ending inside the key, it is a tap: the character written before it is recognised at
// once, as if its pause had ended, and then the key acts, so a tap is never ink however the pause
// and the tap meet in time. Leaving the key, it is writing and goes on as ink from its first point.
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
    struct Point {
        int X, Y, State;
    };

    void RecogFinished(std::vector<std::string>& resultList);
    void Pass(const Point& point);
    bool OnKey(const TBox& box) const { return trigger_.Buttons().FindRegion(box).has_value(); }
    void KeyTapped(const Point& penUp);

    bool inStroke_ = false;
    bool holding_ = false;
    std::vector<Point> held_; // the stroke begun on a key, while it may still be a tap
    TBox heldBox_{};
    TDataTrigger trigger_;
    std::unique_ptr<TFrontSign> ink_;
    TRecogEngine engine_;
};

} // namespace scribo
