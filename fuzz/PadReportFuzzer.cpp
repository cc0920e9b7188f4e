// HID reports through the tablet models and the pad controller, with plugging and unplugging
// mixed in. Every point raised must be one the main form can take: the tablet's own mapping keeps
// to 0..1024 (a point with a zero coordinate passes unmapped), raw coordinates are 16-bit.
#include "fuzz/FuzzSupport.h"
#include "pad/MapPoint.h"
#include "pad/PadController.h"
#include "pad/Pad_8f2_6370.h"
#include "platform/fake/ManualClock.h"
#include "testing/FakeHid.h"

#include <cstdint>
#include <memory>

using namespace scribo;
using scribo::testing::FakeHidController;
using scribo::testing::FakeHidDevice;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Bytes in(data, size);
    auto fake = std::make_unique<FakeHidController>();
    FakeHidController* hid = fake.get();
    // The fake tablets answer at once: every plug is opened before the next operation.
    platform::fake::ManualClock clock;
    TPadController pad(std::move(fake), clock);
    FakeHidDevice* tablet = nullptr;
    pad.OnPoint = [&](TPadController& sender, int x, int y, int state) {
        // A self-mapping tablet maps only points with both coordinates non-zero.
        const bool mapped = sender.GetIdString() == kSelfMappingId && x != 0 && y != 0;
        const int limit = mapped ? kAreaUnits : 0xFFFF;
        if (x < 0 || y < 0 || x > limit || y > limit || state < 0 || state > 273) __builtin_trap();
        (void)MapPoint({x, y}, TCalibration{}, sender.GetIdString() == kSelfMappingId);
    };
    while (!in.Empty()) {
        const std::uint8_t op = in.Byte();
        switch (op % 8) {
        case 0: { // plug a tablet, the 6370 with or without an area in its memory
            auto device = std::make_unique<FakeHidDevice>(op & 0x10 ? 0x04B4 : 0x08F2, op & 0x10 ? 0xFEF3 : 0x6370);
            if (op & 0x20) device->SetArea(in.Int16(), in.Int16(), in.Int16(), in.Int16());
            tablet = &hid->Plug(std::move(device));
            break;
        }
        case 1:
            if (tablet) hid->Unplug(*tablet);
            tablet = nullptr;
            break;
        case 2: (void)pad.SetSeed(); break;
        default: { // a report of any id and length
            if (!tablet) break;
            const std::uint8_t id = op & 0x80 ? in.Byte() : 1;
            const std::size_t length = op & 0x40 ? in.Byte() % 20 : (tablet->ProductId() == 0x6370 ? 7 : 5);
            const std::string_view bytes = in.Take(length);
            hid->Report(*tablet, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), id);
        }
        }
    }
    return 0;
}
