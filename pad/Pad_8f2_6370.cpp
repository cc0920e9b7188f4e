#include "pad/Pad_8f2_6370.h"

#include <algorithm>

namespace scribo {

using namespace firmware6370;

namespace {
constexpr int kExchangeDelayMs = 100;
// An area narrower than this cannot be a real writing area.
constexpr int kMinAreaSize = 100;
} // namespace

TPad_8f2_6370::TPad_8f2_6370(Pacer& pacer) : TPadDevice(kPad_8f2_6370, pacer), random_(std::random_device{}()) {}

Paced<> TPad_8f2_6370::Open() {
    // Start every session from scratch: a mask or area left from an earlier session would garble
    // or wrongly map the reports of a tablet that does not get that far this time.
    SelfMapping = false;
    Mask = 0;
    StoredArea = {};
    IdString = "Stop";
    const bool ready = co_await WaitUntilReady();
    if (!ready) co_return;
    co_await ReadStoredArea();
    SendSeed();
}

Paced<> TPad_8f2_6370::ReadStoredArea() {
    // The whole area does not fit into one answer: it is read in two halves.
    constexpr int kHalf = kMemorySize / 2;
    const auto first = co_await ReadMemory(0, kHalf);
    const auto second = co_await ReadMemory(kHalf, kHalf);
    if (first.size() != kHalf || second.size() != kHalf) co_return;
    Memory memory;
    std::copy(second.begin(), second.end(), std::copy(first.begin(), first.end(), memory.begin()));
    const Area area = AreaIn(memory);
    for (std::int16_t v : {area.Left, area.Top, area.Right, area.Bottom})
        if (v == kUnset) co_return;
    if (area.Right < area.Left + kMinAreaSize || area.Bottom < area.Top + kMinAreaSize) co_return;
    StoredArea = area;
    SelfMapping = true;
    IdString = std::string(kSelfMappingId);
}

bool TPad_8f2_6370::SendSeed() {
    std::uniform_int_distribution<int> draw(0, 254);
    // One seed gives the mask 0, which would send the coordinates unscrambled (and made a test
    // fail once in 254 runs): it is never drawn.
    int seed = 0;
    while (seed == 0 || MaskFromSeed(static_cast<std::uint8_t>(seed)) == 0) seed = draw(random_);
    FeatureBuffer[0] = kFeatureReportId;
    FeatureBuffer[1] = kSeedRequest;
    FeatureBuffer[2] = static_cast<std::uint8_t>(seed);
    if (!SetFeature(FeatureBuffer)) return false;
    // Only a seed the tablet took changes how its reports are scrambled.
    Mask = MaskFromSeed(static_cast<std::uint8_t>(seed));
    return true;
}

Paced<bool> TPad_8f2_6370::Request(int address, int count, bool withRetry) {
    FeatureBuffer[0] = kFeatureReportId;
    FeatureBuffer[1] = MemoryReadRequest(count);
    FeatureBuffer[2] = static_cast<std::uint8_t>(address);
    if (SetFeature(FeatureBuffer)) co_return true;
    if (!withRetry) co_return false;
    co_await Pause(kExchangeDelayMs);
    co_return SetFeature(FeatureBuffer);
}

Paced<bool> TPad_8f2_6370::Answer(bool withRetry) {
    FeatureBuffer[0] = kFeatureReportId;
    if (GetFeature(FeatureBuffer)) co_return true;
    if (!withRetry) co_return false;
    co_await Pause(kExchangeDelayMs);
    FeatureBuffer[0] = kFeatureReportId;
    co_return GetFeature(FeatureBuffer);
}

Paced<bool> TPad_8f2_6370::Exchange(int address, int count, bool withRetry) {
    const bool requested = co_await Request(address, count, withRetry);
    if (!requested) co_return false;
    co_await Pause(kExchangeDelayMs);
    const bool answered = co_await Answer(withRetry);
    co_return answered;
}

Paced<std::vector<std::uint8_t>> TPad_8f2_6370::ReadMemory(int address, int count) {
    if (count <= 0) co_return std::vector<std::uint8_t>{};
    count = std::min(count, kMaxMemoryRead);
    const bool first = co_await Exchange(address, count, true);
    if (!first) co_return std::vector<std::uint8_t>{};
    co_await Pause(kExchangeDelayMs);
    const auto firstAnswer = FeatureBuffer;
    const bool second = co_await Exchange(address, count, true);
    if (!second) co_return std::vector<std::uint8_t>{};
    // The tablet sometimes answers with stale bytes; two answers that disagree get a third.
    if (firstAnswer[1] != FeatureBuffer[1]) {
        const bool third = co_await Exchange(address, count, false);
        if (!third) co_return std::vector<std::uint8_t>{};
    }
    co_return std::vector<std::uint8_t>(FeatureBuffer.begin() + 1, FeatureBuffer.begin() + 1 + count);
}

void TPad_8f2_6370::DecodeReport(int& X, int& Y, std::span<std::uint8_t> Data, int& Buttons) {
    if (!Active || Data.size() < kScrambledBytes) return;
    const Pen pen = firmware6370::DecodeReport(Data.first(kScrambledBytes), Mask);
    Buttons = pen.Buttons;
    X = pen.X;
    Y = pen.Y;
    if (!SelfMapping || X == 0 || Y == 0) return;
    const Area& a = StoredArea;
    X = std::min(std::max(X, int{a.Left}), int{a.Right});
    Y = std::min(std::max(Y, int{a.Top}), int{a.Bottom});
    X = ((X - a.Left) * 1024) / (a.Right - a.Left);
    Y = ((Y - a.Top) * 1024) / (a.Bottom - a.Top);
}

} // namespace scribo
