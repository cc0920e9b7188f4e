// "writingpad.ini": any file gives a placement large enough to write in or none, and a placement
// saved over it loads back exactly.
#include "fuzz/FuzzSupport.h"
#include "writingpad/PadPlacement.h"

#include <cstdlib>

using namespace scribo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool configured = [] {
        return ::setenv("SCRIBO_CONFIG_HOME", fuzz::ScratchFolder().c_str(), 1) == 0;
    }();
    (void)configured;
    fuzz::WriteScratchFile(kPadPlacementFile, data, size);
    const auto loaded = LoadPadPlacement();
    if (loaded && (loaded->Width() < 80 || loaded->Height() < 80)) __builtin_trap();
    const platform::Rect frame = platform::Rect::FromSize(12, -34, 300, 260);
    if (!SavePadPlacement(frame)) return 0;
    const auto again = LoadPadPlacement();
    if (!again || !(again->Left == frame.Left && again->Top == frame.Top && again->Width() == frame.Width() &&
                    again->Height() == frame.Height()))
        __builtin_trap();
    return 0;
}
