// "Calibration.ini": whatever record is accepted must map every raw point the tablet can send
// into the writing area.
#include "fuzz/FuzzSupport.h"
#include "pad/Calibration.h"
#include "pad/MapPoint.h"

#include <algorithm>
#include <cstdint>

using namespace scribo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteScratchFile(kCalibrationFileName, data, size);
    const TCalibration record = ReadCalibration(fuzz::ScratchFolder());
    if (record.Missing) return 0;
    if (record.Left >= record.Right || record.Top >= record.Bottom) __builtin_trap();
    // A zero coordinate means the pen is away and passes unmapped; every other raw value the
    // mapping accepts lands in the writing area.
    for (int x : {1, std::max(record.Left, 1), record.Right, kMaxRawCoordinate})
        for (int y : {1, std::max(record.Top, 1), record.Bottom, kMaxRawCoordinate}) {
            const auto p = MapPoint({x, y}, record, false);
            if (!p || p->X < 0 || p->X > kAreaUnits || p->Y < 0 || p->Y > kAreaUnits) __builtin_trap();
        }
    return 0;
}
