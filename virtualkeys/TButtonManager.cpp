#include "virtualkeys/TButtonManager.h"

#include "pad/Firmware6370.h"
#include "pad/PadModels.h"
#include "virtualkeys/DataDefinitionFile.h"
#include "platform/Log.h"
#include "platform/ProgramFolder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace scribo {

namespace {

constexpr std::string_view kLogCategory = "keys";
constexpr int kAreaUnits = 1024;
constexpr int kMaxRawValue = 0xFFFF; // tablet coordinates are 16-bit
constexpr char kLayoutLetters[] = {'M', 'N', 'Q'};
constexpr std::size_t kShortLine = 3;

constexpr std::size_t kMaxReportSize = 16;

int ReadLowFirst(std::span<const std::uint8_t> data, std::size_t at) { return data[at] | (data[at + 1] << 8); }

} // namespace

TButtonManager::TButtonManager(std::string folder)
    : folder_(folder.empty() ? platform::ProgramFolder() : std::move(folder)) {}

void TButtonManager::Load(std::string_view Key) {
    if (Key.size() <= 2) return;
    ReceiverLetter = Key[0];
    LayoutLetter = Key[1];
    regionCount_ = 0;
    const auto lines = ReadDataDefinitionLines(folder_ + std::string(Key.substr(2)));
    if (const auto header = FindSection(lines)) {
        ReadSection(lines, *header);
    }
}

std::optional<std::size_t> TButtonManager::FindSection(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!IsSectionHeader(lines[i], LayoutLetter, ReceiverLetter)) continue;
        if (lines[i].size() > 3) KeyChar = static_cast<unsigned char>(lines[i][3]);
        return i;
    }
    return std::nullopt;
}

bool TButtonManager::ReadSection(const std::vector<std::string>& lines, std::size_t headerIndex) {
    bool anyLine = false;
    int dropped = 0;
    for (std::size_t i = headerIndex + 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.size() < kShortLine) continue;
        if (EndsSection(line)) break;
        anyLine = true;
        if (const auto region = ParseRegionLine(line, KeyChar, static_cast<int>(i) + 1)) {
            Store(*region, dropped);
        }
    }
    if (dropped > 0) {
        platform::LogWarning(kLogCategory, SectionName() + " holds " + std::to_string(kMaxRegions + dropped) +
                                               " keys; only the first " + std::to_string(kMaxRegions) + " are used");
    }
    return anyLine;
}

// The table has a fixed size; a section with more keys than fit keeps the first ones, which are
// the ones a lookup in file order would find first anyway.
void TButtonManager::Store(const TRegion& region, int& dropped) {
    if (regionCount_ == kMaxRegions) {
        ++dropped;
        return;
    }
    regions_[static_cast<std::size_t>(regionCount_++)] = region;
}

std::string TButtonManager::SectionName() const {
    return std::string(kFileName) + " section ~" + std::string(1, LayoutLetter) + std::string(1, ReceiverLetter);
}

std::optional<int> TButtonManager::FindRegion(const TBox& Box) const {
    for (int i = 0; i < regionCount_; ++i) {
        if (regions_[static_cast<std::size_t>(i)].Contains(Box)) return regions_[static_cast<std::size_t>(i)].Code;
    }
    return std::nullopt;
}

int TButtonManager::RegionCode(int I) const {
    if (I < 0 || I >= regionCount_) return 0;
    return regions_[static_cast<std::size_t>(I)].Code;
}

void TButtonManager::SelectLayoutType(int Type) {
    if (Type < 0 || Type >= static_cast<int>(std::size(kLayoutLetters))) return;
    LayoutLetter = kLayoutLetters[Type];
    ReceiverLetter = 'R';
}

bool TButtonManager::LoadLayout(int Type) {
    SelectLayoutType(Type);
    regionCount_ = 0;
    const auto lines = ReadDataDefinitionLines(folder_ + kFileName);
    std::optional<std::size_t> referenceIndex;
    for (std::size_t i = 0; i < lines.size() && !referenceIndex; ++i) {
        if (const auto dots = ParseReferenceLine(lines[i], LayoutLetter, static_cast<int>(i) + 1)) {
            RefX1 = dots->RefX1;
            RefY1 = dots->RefY1;
            RefX2 = dots->RefX2;
            RefY2 = dots->RefY2;
            referenceIndex = i;
        }
    }
    if (!referenceIndex || *referenceIndex + 1 == lines.size()) return false;
    const auto header = FindSection(lines);
    if (!header || *header + 1 == lines.size()) return false;
    return ReadSection(lines, *header);
}

bool TButtonManager::AreaFromDots(int X1, int Y1, int X2, int Y2) {
    if (Y1 < Y2 || RefX2 == 0) return false;
    // The lower-left dot must lie left of and below the upper-right one, on the tablet as on the
    // printed surface: dots on one line, or crossed over, cannot span an area.
    if (RefX2 <= RefX1 || RefY1 <= RefY2 || X2 <= X1) return false;
    for (int v : {X1, Y1, X2, Y2})
        if (v < 0 || v > kMaxRawValue) return false;
    // Raw values are 16-bit and the reference values at most 1024, so every product below fits;
    // the area is computed wide anyway, being the divisor of every later lookup.
    const std::int64_t dx = X2 - X1, dy = Y1 - Y2, refW = RefX2 - RefX1, refH = RefY1 - RefY2;
    const std::int64_t left = X1 - dx * RefX1 / refW;
    Area.Left = static_cast<int>(std::max<std::int64_t>(left, 1));
    Area.Right = static_cast<int>(X2 + dx * (kAreaUnits - RefX2) / refW);
    // The upper dot need not sit on the top edge: the top lies RefY2 units above it.
    Area.Top = static_cast<int>(Y2 - dy * RefY2 / refH);
    Area.Bottom = static_cast<int>(Y1 + dy * (kAreaUnits - RefY1) / refH);
    return true;
}

std::optional<int> TButtonManager::FindPoint(int X, int Y) const {
    const std::int64_t width = std::int64_t{Area.Right} - Area.Left;
    const std::int64_t height = std::int64_t{Area.Bottom} - Area.Top;
    if (width == 0 || height == 0) return std::nullopt;
    // In 64 bits: a point far outside a small area maps far outside 0..1024.
    const std::int64_t x = (std::int64_t{X} - Area.Left) * kAreaUnits / width;
    const std::int64_t y = (std::int64_t{Y} - Area.Top) * kAreaUnits / height;
    constexpr std::int64_t kLow = std::numeric_limits<int>::min(), kHigh = std::numeric_limits<int>::max();
    if (x < kLow || x > kHigh || y < kLow || y > kHigh) return std::nullopt;
    for (int i = 0; i < regionCount_; ++i) {
        if (regions_[static_cast<std::size_t>(i)].ContainsPoint(static_cast<int>(x), static_cast<int>(y)))
            return regions_[static_cast<std::size_t>(i)].Code;
    }
    return std::nullopt;
}

void TButtonManager::DecodePenReport(std::span<const std::uint8_t> Data, int& X, int& Y) const {
    std::array<std::uint8_t, kMaxReportSize> bytes{};
    const std::size_t size = std::min(Data.size(), bytes.size());
    std::copy_n(Data.begin(), size, bytes.begin());
    // The data bytes after the report id tell the models apart.
    if (size == kPad_8f2_6370.ReportDataSize) {
        firmware6370::Scramble(std::span(bytes).first(size), ScrambleKey);
    } else if (size != kPad_4b4_fef3.ReportDataSize) {
        return;
    }
    X = ReadLowFirst(bytes, 0);
    Y = ReadLowFirst(bytes, 2);
}

} // namespace scribo
