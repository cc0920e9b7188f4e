#include "pad/Pad_8f2_6370.h"

#include "pad/PadScrambling.h"

#include <algorithm>

namespace scribo {

namespace {
constexpr std::uint8_t kFeatureReportId = 2;
constexpr std::uint8_t kSeedRequest = 0x19;
constexpr std::uint8_t kMemoryReadRequest = 0x20;
constexpr int kMaxMemoryRead = 7;
constexpr int kExchangeDelayMs = 100;
// An area narrower than this cannot be a real writing area; memory that has never been set
// reads as -1 everywhere.
constexpr int kMinAreaSize = 100;
constexpr std::int16_t kUnset = -1;

std::int16_t Int16At(const std::vector<std::uint8_t>& bytes, std::size_t i) {
    return static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8));
}
} // namespace

TPad_8f2_6370::TPad_8f2_6370(SleepFn sleep) : TPadDevice(kPad_8f2_6370, std::move(sleep)), random_(std::random_device{}()) {}

void TPad_8f2_6370::Open() {
    // Start every session from scratch: a mask or area left from an earlier session would garble
    // or wrongly map the reports of a tablet that does not get that far this time.
    SelfMapping = false;
    Mask = 0;
    StoredArea = {};
    IdString = "Stop";
    if (!WaitUntilReady()) return;
    ReadStoredArea();
    SendSeed();
}

void TPad_8f2_6370::ReadStoredArea() {
    const auto first = ReadMemory(0, 4);
    const auto second = ReadMemory(4, 4);
    if (first.size() != 4 || second.size() != 4) return;
    const Area area{Int16At(first, 0), Int16At(first, 2), Int16At(second, 0), Int16At(second, 2)};
    for (std::int16_t v : {area.Left, area.Top, area.Right, area.Bottom})
        if (v == kUnset) return;
    if (area.Right < area.Left + kMinAreaSize || area.Bottom < area.Top + kMinAreaSize) return;
    StoredArea = area;
    SelfMapping = true;
    IdString = std::string(kSelfMappingId);
}

bool TPad_8f2_6370::SendSeed() {
    std::uniform_int_distribution<int> draw(0, 254);
    // One seed gives the mask 0, which would send the coordinates unscrambled (and made a test
    // fail once in 254 runs): it is never drawn.
    int seed = 0;
    while (seed == 0 || padscrambling::MaskFromSeed(static_cast<std::uint8_t>(seed)) == 0) seed = draw(random_);
    FeatureBuffer[0] = kFeatureReportId;
    FeatureBuffer[1] = kSeedRequest;
    FeatureBuffer[2] = static_cast<std::uint8_t>(seed);
    if (!SetFeature(FeatureBuffer)) return false;
    // Only a seed the tablet took changes how its reports are scrambled.
    Mask = padscrambling::MaskFromSeed(static_cast<std::uint8_t>(seed));
    return true;
}

bool TPad_8f2_6370::Request(int address, int count, bool withRetry) {
    FeatureBuffer[0] = kFeatureReportId;
    FeatureBuffer[1] = static_cast<std::uint8_t>(kMemoryReadRequest | count);
    FeatureBuffer[2] = static_cast<std::uint8_t>(address);
    if (SetFeature(FeatureBuffer)) return true;
    if (!withRetry) return false;
    Sleep(kExchangeDelayMs);
    return SetFeature(FeatureBuffer);
}

bool TPad_8f2_6370::Answer(bool withRetry) {
    FeatureBuffer[0] = kFeatureReportId;
    if (GetFeature(FeatureBuffer)) return true;
    if (!withRetry) return false;
    Sleep(kExchangeDelayMs);
    FeatureBuffer[0] = kFeatureReportId;
    return GetFeature(FeatureBuffer);
}

bool TPad_8f2_6370::Exchange(int address, int count, bool withRetry) {
    if (!Request(address, count, withRetry)) return false;
    Sleep(kExchangeDelayMs);
    return Answer(withRetry);
}

std::vector<std::uint8_t> TPad_8f2_6370::ReadMemory(int address, int count) {
    if (count <= 0) return {};
    count = std::min(count, kMaxMemoryRead);
    if (!Exchange(address, count, true)) return {};
    Sleep(kExchangeDelayMs);
    const auto firstAnswer = FeatureBuffer;
    if (!Exchange(address, count, true)) return {};
    // The tablet sometimes answers with stale bytes; two answers that disagree get a third.
    if (firstAnswer[1] != FeatureBuffer[1] && !Exchange(address, count, false)) return {};
    return {FeatureBuffer.begin() + 1, FeatureBuffer.begin() + 1 + count};
}

void TPad_8f2_6370::DecodeReport(int& X, int& Y, std::span<std::uint8_t> Data, int& Buttons) {
    if (!Active || Data.size() < 6) return;
    Buttons = 0;
    padscrambling::Scramble(Data.first(6), Mask);
    Buttons = (Data[4] & 0x07) | ((Data[4] & 0x10) >> 1) | (Data[5] << 4);
    X = Data[0] | (Data[1] << 8);
    Y = Data[2] | (Data[3] << 8);
    if (!SelfMapping || X == 0 || Y == 0) return;
    const Area& a = StoredArea;
    X = std::min(std::max(X, int{a.Left}), int{a.Right});
    Y = std::min(std::max(Y, int{a.Top}), int{a.Bottom});
    X = ((X - a.Left) * 1024) / (a.Right - a.Left);
    Y = ((Y - a.Top) * 1024) / (a.Bottom - a.Top);
}

} // namespace scribo
