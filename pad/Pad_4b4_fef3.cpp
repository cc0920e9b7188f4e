#include "pad/Pad_4b4_fef3.h"

namespace scribo {

namespace {
// The product string of the device descriptor on these tablets.
constexpr int kProductStringIndex = 2;
} // namespace

TPad_4b4_fef3::TPad_4b4_fef3(Pacer& pacer) : TPadDevice(kPad_4b4_fef3, pacer) {}

Paced<> TPad_4b4_fef3::Open() {
    co_await WaitUntilReady();
    // The id only has to be non-empty and never the self-mapping id; the model name in front
    // guarantees both, the product text tells tablets apart in logs.
    IdString = std::string(Model().Name);
    if (const std::string product = ReadString(kProductStringIndex); !product.empty()) IdString += " " + product;
}

void TPad_4b4_fef3::DecodeReport(int& X, int& Y, std::span<std::uint8_t> Data, int& Buttons) {
    if (Data.size() < 5) return;
    Buttons = Data[4] & 0x07;
    X = Data[0] | (Data[1] << 8);
    Y = Data[2] | (Data[3] << 8);
}

} // namespace scribo
