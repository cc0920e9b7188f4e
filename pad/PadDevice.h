#pragma once

#include "pad/PadModels.h"
#include "pad/Paced.h"
#include "pad/Pacer.h"
#include "platform/HidDeviceController.h"

#include <cstdint>
#include <span>
#include <string>

namespace scribo {

// One supported tablet model: the device-specific opening once the controller has found a
// matching device, the decoding of its input reports and its id string.
class TPadDevice {
public:
    // The model pauses between the device's requests through pacer, which outlives it.
    TPadDevice(const PadModel& model, Pacer& pacer);
    virtual ~TPadDevice() = default;
    TPadDevice(const TPadDevice&) = delete;
    TPadDevice& operator=(const TPadDevice&) = delete;

    virtual std::string GetId() const { return IdString; }
    virtual void ClearId() { IdString.clear(); }
    // Called once after Device has been set, before the device is checked out. The opening pauses
    // between requests (see Pacer): it returns at its first pause and goes on from the event loop.
    virtual Paced<> Open() = 0;
    // Data holds the report bytes after the report id; models may rewrite them in place.
    virtual void DecodeReport(int& X, int& Y, std::span<std::uint8_t> Data, int& Buttons) = 0;

    const PadModel& Model() const { return model_; }

    std::int32_t VendorId;
    std::int32_t ProductId;
    bool Active = false;
    platform::HidDevice* Device = nullptr;
    std::string IdString;

protected:
    // The indexed string in GBK; empty when there is no device, the index is 0 or the read fails.
    std::string ReadString(int index);
    bool GetFeature(std::span<std::uint8_t> buffer);
    bool SetFeature(std::span<const std::uint8_t> buffer);
    // Polls the ready string; false when the tablet never said it was ready.
    Paced<bool> WaitUntilReady();
    Pacer::Wait Pause(int ms) { return pacer_.Pause(ms); }

private:
    PadModel model_;
    Pacer& pacer_;
};

} // namespace scribo
