/*
 * Loads and saves the pen settings by walking one table, where each row pairs a section and key
 * with a function that turns a field into text and one that parses it back. Both walks aim the
 * base class's request object at a row and call Execute, grouped so that the file is read or
 * stored as a whole. The recognition-range switches have no storage of their own: they test and
 * change bits of the single range value. Defaults are filled in before the file is touched, since
 * a first save writes whatever the fields hold.
 */
#include "settings/TPadIni.h"

#include "platform/Log.h"
#include "settings/IniFileError.h"
#include "settings/SettingText.h"

#include <algorithm>
#include <span>

namespace scribo {

namespace {
// The masks are separate because a switch may set more bits than it tests or clears.
struct RangeSwitch {
    int readMask;  // on when all of these bits are set
    int setMask;   // switching on sets these
    int clearMask; // switching off clears these
};

// One switch per set the user turns on or off together.
constexpr RangeSwitch Plain(int bits) { return {bits, bits, bits}; }
constexpr RangeSwitch kSimplified = Plain(GLYPHEX_RANGE_SIMPLIFIED);
// Starting from digits alone, switching on gives digits, traditional and simplified; switching off
// again removes only traditional, so simplified stays on although it was off at the start.
constexpr RangeSwitch kTraditional{GLYPHEX_RANGE_TRADITIONAL, GLYPHEX_RANGE_TRADITIONAL | GLYPHEX_RANGE_SIMPLIFIED,
                                   GLYPHEX_RANGE_TRADITIONAL};
constexpr RangeSwitch kLetters = Plain(GLYPHEX_RANGE_LETTERS);
constexpr RangeSwitch kDigits = Plain(GLYPHEX_RANGE_DIGITS);
constexpr RangeSwitch kPunctuation = Plain(GLYPHEX_RANGE_PUNCTUATION);

// Compares with the whole mask instead of testing for non-zero, so a set that is only partly on
// reads as off.
bool IsOn(int range, const RangeSwitch& s) { return (range & s.readMask) == s.readMask; }
// Bits outside the chosen mask pass through unchanged, so one switch does not disturb unrelated
// ranges.
int Switched(int range, const RangeSwitch& s, bool on) { return on ? range | s.setMask : range & ~s.clearMask; }

std::string BoolText(bool value) { return value ? "TRUE" : "FALSE"; }
// Only the exact upper-case word is true, as the file has always been read.
bool BoolValue(const std::string& text) { return text == "TRUE"; }

// On failure the target keeps its old value, so an unreadable entry never overwrites a field.
bool ReadInteger(const std::string& text, int& into) {
    const auto value = TextToInteger(text);
    if (value) into = *value;
    return value.has_value();
}

// Through the property's writer, which clamps.
bool ReadThrough(const std::string& text, TPadIni& into, void (TPadIni::*write)(int)) {
    // Parsed into a local first, so the writer runs only on a real number. A number out of range
    // is not an error: PenWidth=25 is stored as 10 and the load goes on.
    int value = 0;
    if (!ReadInteger(text, value)) return false;
    (into.*write)(value);
    return true;
}

bool ReadColour(const std::string& text, platform::Colour& into) {
    const auto value = TextToColour(text);
    if (value) into = *value;
    return value.has_value();
}

// These section names are part of the file format; with a changed name, values in existing files
// would no longer be found.
constexpr const char* kSystem = "system param";
constexpr const char* kWorkArea = "Work Area";
constexpr const char* kSign = "Sign Param";
constexpr const char* kInteger = "整数";
constexpr const char* kColour = "颜色";
} // namespace

struct TPadIni::SettingKey {
    const char* section;
    const char* key;
    // Must be set on each row whose load can return false: LoadSettings appends it to the error
    // text, and appending a null pointer to a string is undefined.
    const char* kind; // what an unreadable value should have been; null when any text is read
    std::string (*save)(const TPadIni&);
    bool (*load)(TPadIni&, const std::string&); // false when the text is no value of its kind
};

// The file in its order: loading and saving walk this table.
const TPadIni::SettingKey* TPadIni::Keys(std::size_t& count) {
    // The lambdas may touch private fields because they are written inside a member function, and
    // they convert to plain function pointers because they capture nothing. The Boolean rows use a
    // comma expression to assign and then return true. The table is static, so the returned
    // pointer stays valid after the call.
    static const SettingKey kKeys[] = {
        {kSystem, "RRange", kInteger, [](const TPadIni& p) { return std::to_string(p.rRange_); },
         [](TPadIni& p, const std::string& t) { return ReadInteger(t, p.rRange_); }},
        {kSystem, "VoiceCorrect", nullptr, [](const TPadIni& p) { return BoolText(p.voiceCorrect_); },
         [](TPadIni& p, const std::string& t) { return p.voiceCorrect_ = BoolValue(t), true; }},
        {kSystem, "LianXiang", nullptr, [](const TPadIni& p) { return BoolText(p.lianXiang_); },
         [](TPadIni& p, const std::string& t) { return p.lianXiang_ = BoolValue(t), true; }},
        {kSystem, "AutoHide", nullptr, [](const TPadIni& p) { return BoolText(p.autoHide_); },
         [](TPadIni& p, const std::string& t) { return p.autoHide_ = BoolValue(t), true; }},
        {kSystem, "RainbowPen", nullptr, [](const TPadIni& p) { return BoolText(p.rainBowPen_); },
         [](TPadIni& p, const std::string& t) { return p.rainBowPen_ = BoolValue(t), true; }},
        {kSystem, "LearnFromCorrections", nullptr, [](const TPadIni& p) { return BoolText(p.learn_); },
         // Files from before the switch have no such key: learning is on for them too.
         [](TPadIni& p, const std::string& t) { return p.learn_ = t.empty() || BoolValue(t), true; }},
        {kSystem, "PenWidth", kInteger, [](const TPadIni& p) { return std::to_string(p.penWidth_); },
         [](TPadIni& p, const std::string& t) { return ReadThrough(t, p, &TPadIni::SetPenWidth); }},
        {kSystem, "PenColor", kColour, [](const TPadIni& p) { return ColourToText(p.penColor_); },
         [](TPadIni& p, const std::string& t) { return ReadColour(t, p.penColor_); }},
        {kSystem, "PenUpTime", kInteger, [](const TPadIni& p) { return std::to_string(p.penUpTime_); },
         [](TPadIni& p, const std::string& t) { return ReadThrough(t, p, &TPadIni::SetPenUpTime); }},
        {kSystem, "SignStyle", kInteger,
         [](const TPadIni& p) { return std::to_string(static_cast<int>(p.signStyle_)); },
         [](TPadIni& p, const std::string& t) {
             int style = 0;
             // Only text that is no integer stops the load; a number outside the known styles
             // still counts as read.
             if (!ReadInteger(t, style)) return false;
             // A style no pen knows leaves the pen as it was rather than drawing with nothing.
             if (style >= static_cast<int>(TSignStyle::ssNormal) && style <= static_cast<int>(TSignStyle::ssGangbi)) {
                 p.signStyle_ = static_cast<TSignStyle>(style);
             }
             return true;
         }},
        {kSystem, "TextRoute", nullptr, [](const TPadIni& p) { return std::string(TextRouteName(p.textRoute_)); },
         [](TPadIni& p, const std::string& t) {
             // A name no route has types directly, as the file has always been read.
             p.textRoute_ = TextRouteFromName(t).value_or(TextRoute::Direct);
             return true;
         }},
        {kWorkArea, "Top", kInteger, [](const TPadIni& p) { return std::to_string(p.topPos_); },
         [](TPadIni& p, const std::string& t) { return ReadInteger(t, p.topPos_); }},
        {kWorkArea, "Left", kInteger, [](const TPadIni& p) { return std::to_string(p.leftPos_); },
         [](TPadIni& p, const std::string& t) { return ReadInteger(t, p.leftPos_); }},
        {kWorkArea, "Bottom", kInteger, [](const TPadIni& p) { return std::to_string(p.bottomPos_); },
         [](TPadIni& p, const std::string& t) { return ReadInteger(t, p.bottomPos_); }},
        {kWorkArea, "Right", kInteger, [](const TPadIni& p) { return std::to_string(p.rightPos_); },
         [](TPadIni& p, const std::string& t) { return ReadInteger(t, p.rightPos_); }},
        {kSign, "SignBackColor", kColour, [](const TPadIni& p) { return ColourToText(p.signBackColor_); },
         [](TPadIni& p, const std::string& t) { return ReadColour(t, p.signBackColor_); }},
        {kSign, "SignShrinkScale", kInteger, [](const TPadIni& p) { return std::to_string(p.signShrinkScale_); },
         [](TPadIni& p, const std::string& t) { return ReadInteger(t, p.signShrinkScale_); }},
    };
    count = std::size(kKeys);
    return kKeys;
}

TPadIni::TPadIni() {
    SetDefaults();
    IniFileFunction().SetFileName(kFileName);
    // A file found in either place is neither changed nor read here; its values arrive only with
    // LoadSettings.
    if (ExistingPath()) return;
    try {
        SaveSettings();
    } catch (const IniFileError& error) {
        platform::LogWarning("settings", error.what());
    }
}

void TPadIni::SetDefaults() {
    // Digits are on from the first run: a Chinese user who writes a number gets it, not 乙, and
    // Chinese reads as well as without them (docs/accuracy.md, "The default range").
    rRange_ = GLYPHEX_RANGE_SIMPLIFIED | GLYPHEX_RANGE_DIGITS;
    // Assigned directly, not through the clamping setters, so a new default for the pen-up time or
    // width has to lie within the limits by itself.
    penUpTime_ = 600;
    penWidth_ = 4;
    penColor_ = platform::Rgb(0, 0, 255);
    rainBowPen_ = true;
    signStyle_ = TSignStyle::ssMaobi;
    voiceCorrect_ = true;
    lianXiang_ = true;
    autoHide_ = true;
    learn_ = true;
    textRoute_ = kDefaultTextRoute;
    topPos_ = 150;
    leftPos_ = 150;
    bottomPos_ = 1050;
    rightPos_ = 1050;
    signBackColor_ = platform::kWhite;
    signShrinkScale_ = 3;
}

void TPadIni::LoadSettings() {
    IniFileName& f = IniFileFunction();
    // The request object keeps its last operation, so each walk sets it first; otherwise a load
    // after a save would write.
    f.SetOperaType(TAnIniOperaType::anReadIniFile);
    // Values are fetched as plain text, which leaves it to each row's load function to judge them.
    f.SetSessionType(TAnIniSessionType::An_String);
    std::size_t count = 0;
    const SettingKey* keys = Keys(count);
    ReadTogether([&] {
        for (const SettingKey& key : std::span(keys, count)) {
            // The setters ignore empty text, so a row with an empty section or key would silently
            // reuse the one before it.
            f.SetSessionStr(key.section);
            f.SetIdentStr(key.key);
            Execute();
            const std::string& text = SetResultInfo().OutResult;
            if (!key.load(*this, text)) {
                throw IniFileError(f.FileName() + " 中小节[" + key.section + "]的 " + key.key + "=" + text +
                                   " 不是有效的" + key.kind + "，读取失败！");
            }
        }
    });
}

void TPadIni::SaveSettings() {
    IniFileName& f = IniFileFunction();
    f.SetOperaType(TAnIniOperaType::anWriteIniFile);
    f.SetSessionType(TAnIniSessionType::An_String);
    std::size_t count = 0;
    const SettingKey* keys = Keys(count);
    WriteTogether([&] {
        for (const SettingKey& key : std::span(keys, count)) {
            f.SetSessionStr(key.section);
            f.SetIdentStr(key.key);
            // An empty text would leave the previous row's value in place and write it under this
            // key, so a save function has to return something non-empty.
            f.SetValueStr(key.save(*this));
            Execute();
        }
    });
}

// A value of 50 becomes 300 and 5000 becomes 2000. LoadSettings comes through here too, so a
// hand-edited file meets the same limits.
void TPadIni::SetPenUpTime(int milliseconds) { penUpTime_ = std::clamp(milliseconds, kMinPenUpTime, kMaxPenUpTime); }
void TPadIni::SetPenWidth(int width) { penWidth_ = std::clamp(width, kMinPenWidth, kMaxPenWidth); }

bool TPadIni::RRangeSChinese() const { return IsOn(rRange_, kSimplified); }
// Switching simplified off leaves the traditional bits alone; the two are coupled only when
// traditional is switched on.
void TPadIni::SetRRangeSChinese(bool on) { rRange_ = Switched(rRange_, kSimplified, on); }
bool TPadIni::RRangeTChinese() const { return IsOn(rRange_, kTraditional); }
void TPadIni::SetRRangeTChinese(bool on) { rRange_ = Switched(rRange_, kTraditional, on); }
bool TPadIni::RRangeZIMU() const { return IsOn(rRange_, kLetters); }
void TPadIni::SetRRangeZIMU(bool on) { rRange_ = Switched(rRange_, kLetters, on); }
bool TPadIni::RRangeSHUZI() const { return IsOn(rRange_, kDigits); }
void TPadIni::SetRRangeSHUZI(bool on) { rRange_ = Switched(rRange_, kDigits, on); }
bool TPadIni::RRangeFUHAO() const { return IsOn(rRange_, kPunctuation); }
void TPadIni::SetRRangeFUHAO(bool on) { rRange_ = Switched(rRange_, kPunctuation, on); }

} // namespace scribo
