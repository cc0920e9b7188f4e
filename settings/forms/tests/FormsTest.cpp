/*
 * Tests the three forms through their real widgets, found by object name, on an offscreen
 * application. The SetForm fixture loads settings, hands them to a dialog and collects its error
 * messages, so a test can change controls, click a button and compare the settings object, the ini
 * file and the autostart state. The about box and the splash need no settings and are tested
 * without the fixture.
 */
#include "testing/FindChild.h"
#include "testing/OffscreenWidgetsApp.h"
#include "settings/AboutText.h"
#include "settings/Autostart.h"
#include "settings/TPadIni.h"
#include "settings/forms/ScrollingText.h"
#include "settings/forms/TAboutForm.h"
#include "settings/forms/TSetForm.h"
#include "settings/forms/Tsplashform.h"
#include "testing/TempFolders.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFrame>
#include <QLabel>
#include <QSlider>

#include <fstream>
#include <memory>
#include <string>

namespace scribo {
namespace {

using scribo::testing::Find;

class SetForm : public testing::TempFolders {
protected:
    // The base class is set up first, so its folders are in place before LoadSettings runs.
    void SetUp() override {
        TempFolders::SetUp();
        settings_.emplace();
        settings_->LoadSettings();
        form_ = std::make_unique<TSetForm>();
        form_->SetPadIni(&*settings_);
        // Replaces the default message box, which would wait for a user and hang the test.
        form_->ShowError = [this](const QString& message) { errors_ << message; };
    }
    // Follows the order the dialog expects: load, then show. open() returns at once, so the test
    // can go on to click the buttons.
    void Show() {
        form_->LoadControls();
        form_->open();
    }
    QAbstractButton* Button(const char* name) { return Find<QAbstractButton>(*form_, name); }
    QSlider* Slider(const char* name) { return Find<QSlider>(*form_, name); }
    // Reads the panel's palette, where the dialog itself keeps the colour that is picked but not
    // yet stored.
    platform::Colour Panel() {
        const QColor c = Find<QFrame>(*form_, "ColorPanel")->palette().color(QPalette::Window);
        return platform::Rgb(c.red(), c.green(), c.blue());
    }
    std::string File() { return Read(Config("penova.ini")); }

    // Declared before form_, so it is destroyed after it: the dialog holds a plain pointer to
    // these settings.
    std::optional<TPadIni> settings_;
    std::unique_ptr<TSetForm> form_;
    QStringList errors_;
};

// Loads chosen values into the controls and presses OK at once. Any control that shows or writes
// back something other than its setting makes the check of the widgets or the comparison of the
// whole file fail.
TEST_F(SetForm, ShowsEverySettingAndOkWithoutChangesKeepsThemAll) {
    settings_->SetVoiceCorrect(false);
    settings_->SetLianXiang(false);
    settings_->SetRainBowPen(false);
    settings_->SetSignStyle(TSignStyle::ssGangbi);
    settings_->SetPenWidth(7);
    settings_->SetPenUpTime(1450);
    settings_->SetPenColor(platform::Rgb(10, 20, 30));
    settings_->SetRRangeSChinese(false);
    settings_->SetRRangeZIMU(true);
    settings_->SetRRangeFUHAO(true);
    settings_->SetTextRoute(TextRoute::Clipboard);
    settings_->SetLearnFromCorrections(false);
    settings_->SaveSettings();
    // Autostart is set apart from the settings, so the text taken below need not cover it and it
    // is checked on its own at the end.
    ASSERT_TRUE(SetAutostart(true));
    const std::string saved = File();

    Show();
    EXPECT_EQ(form_->windowTitle().toStdString(), "系统设置");
    const struct {
        const char* name;
        bool checked;
    } checks[] = {
        {"VoiceCorrect", false},         {"LianXiang", false},         {"AutoHide", true},
        {"RainbowPen", false},           {"MaoBiGroup_2", true},       {"RRangeGroup_0", false},
        {"RRangeGroup_1", false},        {"RRangeGroup_2", true},      {"RRangeGroup_3", true},
        {"RRangeGroup_4", true},         {"TextRouteClipboard", true}, {"AutoStart", true},
        {"LearnFromCorrections", false},
    };
    // The name is added to the message because the loop would otherwise not tell which control
    // failed. "AutoHide" and the digits box, RRangeGroup_3, were not set above and show their
    // loaded values.
    for (const auto& c : checks) EXPECT_EQ(Button(c.name)->isChecked(), c.checked) << c.name;
    EXPECT_EQ(Slider("PenWidthTrack")->value(), 7);
    EXPECT_EQ(Slider("PenUpTime")->value(), 1450);
    EXPECT_EQ(Panel(), platform::Rgb(10, 20, 30));

    Button("BOk")->click();
    EXPECT_EQ(form_->result(), QDialog::Accepted);
    EXPECT_EQ(File(), saved);
    EXPECT_TRUE(IsAutostartEnabled());
    EXPECT_TRUE(errors_.empty());
}

// Without a sound device the box does not pretend the voice will speak: it is unticked, greyed,
// says why, and OK keeps the stored choice for when a device is back.
TEST_F(SetForm, AnUnavailableVoiceIsShownAsSuchAndKeepsTheStoredChoice) {
    settings_->SetVoiceCorrect(true);
    form_->SetVoiceUnavailable(QString::fromUtf8("没有可用的声音设备"));
    Show();
    QAbstractButton* voice = Button("VoiceCorrect");
    EXPECT_FALSE(voice->isChecked());
    EXPECT_FALSE(voice->isEnabled());
    EXPECT_TRUE(voice->text().contains(QString::fromUtf8("不可用")));
    EXPECT_EQ(voice->toolTip(), QString::fromUtf8("没有可用的声音设备"));
    Button("BOk")->click();
    // The box was unticked when OK was pressed, yet the setting is still on: StoreControls skips
    // the box while it is disabled.
    EXPECT_TRUE(settings_->VoiceCorrect());

    // An empty reason means the voice is available again. The controls are built once, so the
    // pointer taken earlier still refers to the same box after the second Show.
    form_->SetVoiceUnavailable({});
    Show();
    EXPECT_TRUE(voice->isEnabled());
    EXPECT_TRUE(voice->isChecked());
}

// The check box that switches the voice on and the menu entry that starts the voice program are
// one feature to the user, and carry one name.
TEST_F(SetForm, TheVoiceHasTheNameOfTheVoiceProgramsMenuEntry) {
    std::ifstream entry(SCRIBO_SOURCE_DIR "/dist/parlanto.desktop.in");
    ASSERT_TRUE(entry);
    std::string line, name;
    // Takes the text after the first equals sign of the matching line; if the key occurred more
    // than once, the last one would count.
    while (std::getline(entry, line))
        if (line.starts_with("Name[zh_CN]=")) name = line.substr(line.find('=') + 1);
    ASSERT_FALSE(name.empty());
    Show();
    QAbstractButton* voice = Button("VoiceCorrect");
    EXPECT_EQ(voice->text().toStdString(), name);
    form_->SetVoiceUnavailable(QString::fromUtf8("没有可用的声音设备"));
    Show();
    // Compares the beginning only, because the label of an unavailable voice has a note added
    // after the name.
    EXPECT_TRUE(voice->text().toStdString().starts_with(name)) << voice->text().toStdString();
}

TEST_F(SetForm, CancelAfterChangesStoresNothing) {
    const std::string before = File();
    Show();
    Slider("PenWidthTrack")->setValue(9);
    // The colour dialog is created by this click, so it cannot be looked up any earlier.
    Button("ColorButton")->click();
    auto* colours = Find<QColorDialog>(*form_, "ColorDialog");
    ASSERT_NE(colours, nullptr);
    colours->setCurrentColor(QColor(0, 200, 0));
    // Accepting is what sends colorSelected; setting the current colour alone would not reach the
    // panel.
    colours->accept();
    EXPECT_EQ(Panel(), platform::Rgb(0, 200, 0)); // shown at once, stored only by OK
    Button("AutoStart")->setChecked(true);

    Button("BCancel")->click();
    EXPECT_EQ(form_->result(), QDialog::Rejected);
    // Width 4 and blue are what the fixture's settings held before the dialog was opened, since
    // this test sets neither in the settings object.
    EXPECT_EQ(settings_->PenWidth(), 4);
    EXPECT_EQ(settings_->PenColor(), platform::Rgb(0, 0, 255));
    EXPECT_EQ(File(), before);
    EXPECT_FALSE(IsAutostartEnabled());
}

TEST_F(SetForm, OkStoresEveryControlAndSavesAtOnce) {
    Show();
    Slider("PenWidthTrack")->setValue(50); // the track bar cannot go past its end
    Slider("PenUpTime")->setValue(2000);
    form_->ColorSelected(platform::Rgb(1, 2, 3));
    // All five are cleared together, which lets one check below cover them: the joined "or" is
    // false only when every one of them is off.
    for (const char* name : {"VoiceCorrect", "LianXiang", "AutoHide", "RainbowPen", "LearnFromCorrections"})
        Button(name)->setChecked(false);
    Button("MaoBiGroup_0")->setChecked(true);
    Button("RRangeGroup_3")->setChecked(true);
    Button("TextRouteIm")->setChecked(true);
    Button("AutoStart")->setChecked(true);

    Button("BOk")->click();
    EXPECT_EQ(form_->result(), QDialog::Accepted);
    EXPECT_EQ(settings_->PenWidth(), 10);
    EXPECT_EQ(settings_->PenUpTime(), 2000);
    EXPECT_EQ(settings_->PenColor(), platform::Rgb(1, 2, 3));
    EXPECT_FALSE(settings_->VoiceCorrect() || settings_->LianXiang() || settings_->AutoHide() ||
                 settings_->RainBowPen() || settings_->LearnFromCorrections());
    EXPECT_EQ(settings_->SignStyle(), TSignStyle::ssNormal);
    EXPECT_EQ(settings_->GetRRange(), 0x61);
    EXPECT_EQ(settings_->TextRoute(), TextRoute::Im);
    const std::string file = File();
    // The line breaks on both sides make each entry match a whole line, so "PenWidth=10" would not
    // be satisfied by "PenWidth=100". The colour 1, 2, 3 is written with blue first and red last,
    // as 03 02 01, and the range 97 is the 0x61 checked above.
    for (const char* line :
         {"\nPenWidth=10\n", "\nPenUpTime=2000\n", "\nPenColor=$00030201\n", "\nRRange=97\n", "\nVoiceCorrect=FALSE\n",
          "\nSignStyle=0\n", "\nTextRoute=IM\n", "\nLearnFromCorrections=FALSE\n"}) {
        EXPECT_NE(file.find(line), std::string::npos) << line;
    }
    EXPECT_TRUE(IsAutostartEnabled());
}

// "忘记所学" forgets only once the user confirms, at once and whatever the dialog's outcome; the
// button is there only when forgetting is offered.
TEST_F(SetForm, ForgetAsksFirstAndForgetsAtOnce) {
    Show();
    // No callback has been set yet. isHidden asks about the button's own state, so the result does
    // not depend on whether the dialog is visible.
    EXPECT_TRUE(Button("ForgetLearnt")->isHidden());
    int forgotten = 0;
    bool confirm = false;
    form_->ForgetLearnt = [&] { ++forgotten; };
    // Captures the flag by reference, so the test can change the answer between the two clicks
    // without setting the callback again.
    form_->ConfirmForget = [&] { return confirm; };
    // A second Show is needed because the button's visibility is decided in LoadControls.
    Show();
    EXPECT_FALSE(Button("ForgetLearnt")->isHidden());
    Button("ForgetLearnt")->click();
    EXPECT_EQ(forgotten, 0);
    confirm = true;
    Button("ForgetLearnt")->click();
    EXPECT_EQ(forgotten, 1);
    Button("BCancel")->click();
    // The count stays at 1: cancelling neither undoes the forgetting nor repeats it.
    EXPECT_EQ(forgotten, 1);
}

TEST_F(SetForm, TraditionalCheckedAloneBringsSimplifiedBack) {
    Show();
    Button("RRangeGroup_0")->setChecked(false);
    Button("RRangeGroup_1")->setChecked(true);
    Button("BOk")->click();
    // 225 is 97, the range stored in the test of OK above with "繁体中文" off, plus 128 for switching
    // it on. The simplified bits are in it although their box was unchecked.
    EXPECT_NE(File().find("\nRRange=225\n"), std::string::npos); // digits stay on
    // The open controls still show what the user clicked; reloading brings the box into line with
    // what was stored.
    form_->LoadControls();
    EXPECT_TRUE(Button("RRangeGroup_0")->isChecked() && Button("RRangeGroup_1")->isChecked());
}

TEST_F(SetForm, AFailedSaveIsShownAndTheNewValuesStillTakeEffect) {
    Show();
    Slider("PenWidthTrack")->setValue(6);
    // An ordinary file takes the place of a parent folder, so the settings folder named below
    // cannot be created under it and saving fails. The settings were loaded earlier and are not
    // affected.
    Write(Root("blocker"), "a file where the folder should be");
    ::setenv("SCRIBO_CONFIG_HOME", (Root("blocker") + "/scribo/").c_str(), 1);
    Button("BOk")->click();
    // Stops the test here if no message came, because the next check reads the first entry.
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_[0].startsWith(QString::fromUtf8("无法写入 penova.ini"))) << errors_[0].toStdString();
    EXPECT_EQ(form_->result(), QDialog::Accepted);
    EXPECT_EQ(settings_->PenWidth(), 6);
}

TEST_F(SetForm, WithoutSettingsOkClosesAndStoresNothing) {
    const std::string before = File();
    // With no settings both LoadControls and StoreControls return at once, so OK has nothing to
    // store and goes straight to accepting.
    form_->SetPadIni(nullptr);
    Show();
    Slider("PenWidthTrack")->setValue(9);
    Button("BOk")->click();
    EXPECT_EQ(form_->result(), QDialog::Accepted);
    EXPECT_EQ(File(), before);
    EXPECT_TRUE(errors_.empty());
}

TEST(AboutForm, ShowsTheNameVersionAndRestoredTextAndClosesWithOk) {
    TAboutForm about;
    EXPECT_EQ(about.windowTitle().toStdString(), "手写连笔识别系统");
    EXPECT_EQ(about.size(), QSize(549, 343));
    EXPECT_TRUE(about.windowFlags() & Qt::FramelessWindowHint);
    const QString title = Find<QLabel>(about, "lbl_MainTitle")->text();
    EXPECT_EQ(title.toStdString(), "手写连笔识别系统 Scribo " + EditionVersionText());
    const QStringList lines = Find<ScrollingText>(about, "AAScrollText1")->Lines();
    // Ends the test on a different count, before the first line is read; an empty list would have
    // no element 0.
    ASSERT_EQ(static_cast<std::size_t>(lines.size()), AboutLines().size());
    EXPECT_EQ(lines[0].toStdString(), "Scribo 手写连笔识别系统");
    about.open();
    Find<QAbstractButton>(about, "XP_Button1")->click();
    EXPECT_EQ(about.result(), QDialog::Accepted);
    EXPECT_FALSE(about.isVisible());
}

TEST(Splash, TakesNoInputShowsTheVersionAndShrinksOnSmallScreens) {
    const struct {
        int screenHeight;
        // The two heights lie on either side of the limit: 599 is the last to get the 450 by 300
        // size and 600 the first to keep the normal one.
        QSize size;
    } cases[] = {{599, QSize(450, 300)}, {600, QSize(439, 277)}};
    for (const auto& c : cases) {
        // A new splash for each case, because FitScreenHeight does not restore the normal size
        // once it has changed it.
        Tsplashform splash;
        EXPECT_FALSE(splash.isEnabled());
        EXPECT_EQ(Find<QLabel>(splash, "Lbl_Version")->text().toStdString(), EditionVersionText());
        splash.FitScreenHeight(c.screenHeight);
        EXPECT_EQ(splash.size(), c.size) << c.screenHeight;
    }
}

} // namespace
} // namespace scribo
