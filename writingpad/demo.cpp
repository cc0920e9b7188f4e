// Shows the writing pad on its own and prints, one line each, what the code behind it sees:
//   attached <id>            the pad controller took the pad's tablet
//   point <X> <Y> <State>    a point the pad controller raised, mapped into writing-area units
//   key <code>               a stroke that was a tap on a virtual key
#include "pad/MapPoint.h"
#include "pad/PadController.h"
#include "pad/PadModels.h"
#include "virtualkeys/TDataTrigger.h"
#include "platform/Log.h"
#include "platform/qt/QtEventLoop.h"
#include "writingpad/WritingPad.h"

#include <QApplication>

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    try {
        scribo::WritingPad pad = scribo::CreateWritingPad();
        scribo::platform::qt::QtEventLoop loop;
        // The pad answers at once: it is attached when the controller is made.
        scribo::TPadController controller(std::move(pad.Controller), loop);
        const bool selfMapping = controller.GetIdString() == scribo::kSelfMappingId;
        std::printf("attached %s\n", controller.GetIdString().c_str());

        scribo::TDataTrigger keys;
        keys.LoadKeys("R Setting.dat");
        keys.OnCommand = [](int code) { std::printf("key %d\n", code); };

        controller.OnPoint = [&](scribo::TPadController&, int x, int y, int state) {
            const auto mapped = scribo::MapPoint({x, y}, scribo::TCalibration{}, selfMapping);
            if (!mapped) return;
            std::printf("point %d %d %d\n", mapped->X, mapped->Y, state);
            std::fflush(stdout);
            keys.PutPoint(mapped->X, mapped->Y, state);
            std::fflush(stdout);
        };
        pad.Window->show();
        return app.exec();
    } catch (const std::exception& e) {
        scribo::platform::LogError("writingpad", e.what());
        return 1;
    }
}
