// The data definition file ("Setting.dat"): every section the receivers and the positioning tool
// load, then the positioning lookups with dots taken from the input's last bytes.
#include "fuzz/FuzzSupport.h"
#include "virtualkeys/TButtonManager.h"
#include "platform/Exception.h"

#include <cstdint>

using namespace scribo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteScratchFile("Setting.dat", data, size);
    TButtonManager buttons(fuzz::ScratchFolder());
    for (const char* key : {"RMSetting.dat", "RNSetting.dat", "RQSetting.dat", "MMSetting.dat", "SQSetting.dat"}) {
        try {
            buttons.Load(key);
            for (int i = 0; i < buttons.RegionCount(); ++i) (void)buttons.FindRegion({0, 0, 1024, 1024});
        } catch (const Exception&) {
            // The file's own errors are expected; anything else is a finding.
        }
    }
    fuzz::Bytes tail(data + (size > 8 ? size - 8 : 0), size > 8 ? 8 : size);
    for (int type = 0; type < 3; ++type) {
        try {
            if (!buttons.LoadLayout(type)) continue;
        } catch (const Exception&) {
            continue;
        }
        if (buttons.AreaFromDots(tail.UInt16(), tail.UInt16(), tail.UInt16(), tail.UInt16())) {
            for (int v : {0, 1, 700, 65535}) (void)buttons.FindPoint(v, 65535 - v);
        }
    }
    return 0;
}
