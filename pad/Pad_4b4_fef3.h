#pragma once

#include "pad/PadDevice.h"

namespace scribo {

// The plain tablet: unscrambled reports, the three tablet keys only, raw coordinates that the
// calibration record maps.
class TPad_4b4_fef3 : public TPadDevice {
public:
    explicit TPad_4b4_fef3(Pacer& pacer);

    Paced<> Open() override;
    void DecodeReport(int& X, int& Y, std::span<std::uint8_t> Data, int& Buttons) override;
};

} // namespace scribo
