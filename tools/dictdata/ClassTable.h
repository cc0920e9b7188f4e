#pragma once

#include "tools/dictdata/DataPaths.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace scribo::dictdata {

class StrokeLibrary;

inline constexpr int kClassCount = 10836;

// The coarse groups a class belongs to; the recognition range selects groups.
enum class ClassGroup : std::uint8_t {
    Digits = 0,
    UpperLetters = 1,
    LowerLetters = 2,
    Punctuation = 3,
    SimplifiedCommon = 4, // GB2312 level 1
    SimplifiedRare = 5,   // GB2312 level 2, then further simplified characters
    Traditional = 6,
};

struct CharClass {
    std::uint16_t code = 0; // GBK, first byte in the low half
    char32_t unicode = 0;
    ClassGroup group = ClassGroup::Digits;
    bool hasStrokes = false;
};

// The engine puts these classes first when a lone stroke may be a character of the rare
// simplified group; they must be characters written in one stroke. Listed in the engine's order
// of preference.
inline constexpr std::array<std::pair<int, char32_t>, 8> kSeedClasses = {{
    {7232, U'一'},
    {7233, U'乙'},
    {7234, U'丨'},
    {7235, U'丶'},
    {7231, U'丿'},
    {7230, U'亅'},
    {7229, U'乚'},
    {7225, U'乛'},
}};

// Punctuation beyond the full-width ASCII forms, chosen as what people write by hand.
inline constexpr char32_t kChinesePunctuation[] = U"、。·—～…‘’“”〔〕〈〉《》「」『』〖〗【】±×÷°℃○□△※→←↑↓";

struct ClassTableInputs {
    std::function<bool(char32_t)> hasStrokes;
    std::unordered_map<char32_t, double> frequency;                              // of characters in running text
    const std::map<char32_t, std::vector<char32_t>>* traditionalForms = nullptr; // simplified → traditional
};

// Exactly kClassCount classes, groups 0..6 one after another, every GBK code at most once.
// Throws scribo::Exception when the inputs cannot fill the table.
std::vector<CharClass> BuildClassTable(const ClassTableInputs& inputs);

// The same from the installed data: word frequencies, OpenCC's tables and the stroke sources.
std::vector<CharClass> BuildClassTable(const DataPaths& paths, const StrokeLibrary& strokes);

const char* GroupName(ClassGroup group);

} // namespace scribo::dictdata
