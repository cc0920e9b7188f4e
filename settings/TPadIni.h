#pragma once

#include "engine/Glyphex.h"
#include "ink/render/TSignStyle.h"
#include "platform/Colour.h"
#include "platform/TextRoute.h"
#include "settings/TAnIniFile.h"

namespace scribo {

// The pen settings of Scribo and their file "penova.ini". Create it, LoadSettings once, read the
// properties; the settings dialog writes them and calls SaveSettings.
//
// LoadSettings and SaveSettings raise IniFileError with the text to show. A failed load stops at
// the failing key: the keys before it hold the file's values, the rest keep their initial ones.
class TPadIni : public TAnIniFile {
public:
    static constexpr const char* kFileName = "penova.ini";
    static constexpr int kMinPenUpTime = 300;
    static constexpr int kMaxPenUpTime = 2000;
    static constexpr int kMinPenWidth = 1;
    static constexpr int kMaxPenWidth = 10;

    // Initial values; writes the file with them when the user has none yet (and no copy is
    // shipped). A file that cannot be written is logged here and reported by the next load.
    TPadIni();

    void SetDefaults();
    void LoadSettings();
    void SaveSettings();

    // The engine's range bits (GLYPHEX_RANGE_ in engine/Glyphex.h), stored as they are.
    int GetRRange() const { return rRange_; }

    int PenUpTime() const { return penUpTime_; }
    void SetPenUpTime(int milliseconds); // clamped to 300..2000
    int PenWidth() const { return penWidth_; }
    void SetPenWidth(int width); // clamped to 1..10
    platform::Colour PenColor() const { return penColor_; }
    void SetPenColor(platform::Colour colour) { penColor_ = colour; }
    bool RainBowPen() const { return rainBowPen_; }
    void SetRainBowPen(bool on) { rainBowPen_ = on; }
    TSignStyle SignStyle() const { return signStyle_; }
    void SetSignStyle(TSignStyle style) { signStyle_ = style; }
    bool VoiceCorrect() const { return voiceCorrect_; }
    void SetVoiceCorrect(bool on) { voiceCorrect_ = on; }
    bool LianXiang() const { return lianXiang_; }
    void SetLianXiang(bool on) { lianXiang_ = on; }
    bool AutoHide() const { return autoHide_; }
    void SetAutoHide(bool on) { autoHide_ = on; }
    // Corrections in the candidate windows teach the engine the user's hand.
    bool LearnFromCorrections() const { return learn_; }
    void SetLearnFromCorrections(bool on) { learn_ = on; }
    // Qualified: inside the class the plain name is this accessor.
    scribo::TextRoute TextRoute() const { return textRoute_; }
    void SetTextRoute(scribo::TextRoute route) { textRoute_ = route; }

    // The five recognition-range switches are views on the range bits. Traditional Chinese
    // brings simplified Chinese with it when switched on, and leaves it when switched off.
    bool RRangeSChinese() const;
    void SetRRangeSChinese(bool on);
    bool RRangeTChinese() const;
    void SetRRangeTChinese(bool on);
    bool RRangeZIMU() const;
    void SetRRangeZIMU(bool on);
    bool RRangeSHUZI() const;
    void SetRRangeSHUZI(bool on);
    bool RRangeFUHAO() const;
    void SetRRangeFUHAO(bool on);

    // Kept in the file for the signature tool; nothing reads them yet.
    int TopPos() const { return topPos_; }
    void SetTopPos(int value) { topPos_ = value; }
    int LeftPos() const { return leftPos_; }
    void SetLeftPos(int value) { leftPos_ = value; }
    int BottomPos() const { return bottomPos_; }
    void SetBottomPos(int value) { bottomPos_ = value; }
    int RightPos() const { return rightPos_; }
    void SetRightPos(int value) { rightPos_ = value; }
    platform::Colour SignBackColor() const { return signBackColor_; }
    void SetSignBackColor(platform::Colour colour) { signBackColor_ = colour; }
    int SignShrinkScale() const { return signShrinkScale_; }
    void SetSignShrinkScale(int value) { signShrinkScale_ = value; }

private:
    struct SettingKey;
    static const SettingKey* Keys(std::size_t& count);

    int rRange_ = 0;
    int penUpTime_ = 0;
    int penWidth_ = 0;
    platform::Colour penColor_ = 0;
    bool rainBowPen_ = false;
    TSignStyle signStyle_ = TSignStyle::ssMaobi;
    bool voiceCorrect_ = false;
    bool lianXiang_ = false;
    bool autoHide_ = false;
    bool learn_ = true;
    scribo::TextRoute textRoute_ = kDefaultTextRoute;
    int topPos_ = 0;
    int leftPos_ = 0;
    int bottomPos_ = 0;
    int rightPos_ = 0;
    platform::Colour signBackColor_ = 0;
    int signShrinkScale_ = 0;
};

} // namespace scribo
