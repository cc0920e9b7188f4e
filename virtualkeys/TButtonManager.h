#pragma once

#include "virtualkeys/TRegion.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace scribo {

// The virtual keys of one input mode and one printed layout: a table of regions loaded from one
// section of the data definition file, and the lookup of the key under a tap.
//
// The positioning tool uses the same table with raw tablet coordinates: it reads a layout's
// reference line, turns the two positioning dots the user taps into the writing area, finds the
// key under a raw point and decodes raw tablet reports.
class TButtonManager {
public:
    static constexpr int kMaxRegions = 51;
    static constexpr const char* kFileName = "Setting.dat";

    // The data definition file is looked for in folder (the program folder by default).
    explicit TButtonManager(std::string folder = {});

    // Key is the receiver letter, the layout letter and the file name run together ("RMSetting.dat").
    // Replaces the table with the section of that receiver and layout; an absent section leaves it
    // empty. Throws EFileOpenError, EDataFormatError or EConvertError; on a bad line the regions
    // before it stay loaded.
    void Load(std::string_view Key);

    // The first region, in file order, that holds the whole box: its code.
    std::optional<int> FindRegion(const TBox& Box) const;
    // The code of entry I (0-based); 0 for an entry not in use.
    int RegionCode(int I) const;
    int RegionCount() const { return regionCount_; }
    const TRegion& Region(int I) const { return regions_.at(static_cast<std::size_t>(I)); }

    char ReceiverLetter = 0;
    char LayoutLetter = 0;
    // The key character of the last header read. A header without one keeps it, also across loads.
    unsigned char KeyChar = 0;

    // --- Positioning tool ---

    // Layout type 0, 1, 2 selects the handwriting section of layout "M", "N", "Q".
    void SelectLayoutType(int Type);
    // Reads the reference line and the handwriting section of the layout. False when either is
    // missing or the section holds no line at all.
    bool LoadLayout(int Type);
    // (X1, Y1): raw position of the lower-left dot, (X2, Y2): of the upper-right dot. Sets Area to
    // the writing area in raw units; false when the dots cannot give one.
    bool AreaFromDots(int X1, int Y1, int X2, int Y2);
    // The key under a raw point, mapped through Area without clamping.
    std::optional<int> FindPoint(int X, int Y) const;
    // X and Y of a raw report (the bytes after the report id): 7 bytes from the scrambling tablet,
    // unscrambled with ScrambleKey as the mask, 5 from the plain one; any other size leaves them
    // as they are.
    void DecodePenReport(std::span<const std::uint8_t> Data, int& X, int& Y) const;

    std::uint8_t ScrambleKey = 0;
    int RefX1 = 0;
    int RefY1 = 0;
    int RefX2 = 0;
    int RefY2 = 0;
    TBox Area;

    const std::string& Folder() const { return folder_; }

private:
    // Reads the region lines that follow the header at headerIndex; true when the section holds at
    // least one line long enough to be looked at.
    bool ReadSection(const std::vector<std::string>& lines, std::size_t headerIndex);
    // The index of the first header of the loaded letters, after taking its key character.
    std::optional<std::size_t> FindSection(const std::vector<std::string>& lines);
    void Store(const TRegion& region, int& dropped);
    std::string SectionName() const;

    std::string folder_;
    std::array<TRegion, kMaxRegions> regions_{};
    int regionCount_ = 0;
};

} // namespace scribo
