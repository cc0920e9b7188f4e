/*
 * Builds the settings dialog in code and moves values between its controls and a TPadIni that it
 * points to but does not own. LoadControls copies the settings into the controls; StoreControls
 * copies them back, saves them and then brings autostart into line. In between, edits live in the
 * controls alone, with the chosen ink colour held in the panel's palette. OK stores and accepts,
 * Cancel rejects without storing. Autostart is kept apart from the settings object, and forgetting
 * what was learnt acts outside the OK and Cancel path.
 */
#include "settings/forms/TSetForm.h"

#include "platform/Exception.h"
#include "settings/Autostart.h"
#include "settings/TPadIni.h"
#include "settings/forms/CentreOnScreen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <exception>
#include <functional>

namespace scribo {

namespace {
// The range switches in the order of the check group's items; they are stored in this order
// too, so a checked "繁体中文" brings the simplified bits back even when "简体中文" is unchecked.
struct RangeItem {
    const char* caption;
    // Pointers to the getter and setter of one switch, so that loading and storing can run over
    // the table instead of naming each switch.
    bool (TPadIni::*read)() const;
    void (TPadIni::*write)(bool);
};
// The index here is also the index into rRange_ and the number in the object names, so item 3,
// "数字", is RRangeGroup_3. Adding an item means enlarging rRange_ and the loop in BuildControls as
// well.
constexpr RangeItem kRangeItems[5] = {
    {"简体中文", &TPadIni::RRangeSChinese, &TPadIni::SetRRangeSChinese},
    {"繁体中文", &TPadIni::RRangeTChinese, &TPadIni::SetRRangeTChinese},
    {"英文字母", &TPadIni::RRangeZIMU, &TPadIni::SetRRangeZIMU},
    {"数字", &TPadIni::RRangeSHUZI, &TPadIni::SetRRangeSHUZI},
    {"标点符号", &TPadIni::RRangeFUHAO, &TPadIni::SetRRangeFUHAO},
};

QColor ToQColor(platform::Colour c) { return QColor(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c)); }
// Drops the alpha channel: a platform::Colour is built here from red, green and blue alone.
platform::Colour FromQColor(const QColor& c) { return platform::Rgb(c.red(), c.green(), c.blue()); }

// Returns the widget with its own type, so that creating, naming and assigning fit in one
// expression. The names are what the tests find the controls by.
template <typename Widget> Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The slider has no parent yet; it gets one when the layout holding it is put on a widget. Its
// range clamps whatever is set later, so a stored value outside it would show as the nearest end.
QSlider* Track(const char* name, int minimum, int maximum) {
    auto* track = Named(new QSlider(Qt::Horizontal), name);
    track->setRange(minimum, maximum);
    return track;
}

// A track bar with its caption above and its value beside it.
QWidget* Captioned(const char* labelName, const char* caption, QSlider* track) {
    auto* box = new QWidget;
    auto* layout = new QGridLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Named(new QLabel(QString::fromUtf8(caption)), labelName), 0, 0, 1, 2);
    // The value label is named after its slider, for example "PenWidthTrackValue", so the slider
    // must have its name before it comes here.
    auto* value = Named(new QLabel, (std::string(track->objectName().toStdString()) + "Value").c_str());
    value->setMinimumWidth(40);
    // The label is the connection's context object, so the connection ends with the label and the
    // lambda cannot run on a deleted one.
    QObject::connect(track, &QSlider::valueChanged, value, [value](int v) { value->setNum(v); });
    layout->addWidget(track, 1, 0);
    layout->addWidget(value, 1, 1);
    return box;
}
} // namespace

TSetForm::TSetForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SetForm"));
    setWindowTitle(QString::fromUtf8("系统设置"));
    // Kept above the application the user writes into, without taking the focus from it: the
    // dialog is worked with the pen.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    ShowError = [this](const QString& message) { QMessageBox::critical(this, QString::fromUtf8("系统设置"), message); };
    BuildControls();
    resize(661, 409);
}

void TSetForm::BuildControls() {
    // Left: how the ink looks.
    auto* colourBox = Named(new QGroupBox(QString::fromUtf8("笔迹颜色")), "RzGroupBox1");
    auto* colourLayout = new QHBoxLayout(colourBox);
    auto* colourButton = Named(new QPushButton(QString::fromUtf8("选择颜色…")), "ColorButton");
    connect(colourButton, &QPushButton::clicked, this, [this] { OpenColorDialog(); });
    colorPanel_ = Named(new QFrame, "ColorPanel");
    colorPanel_->setFrameShape(QFrame::Box);
    // Makes the frame fill itself with the palette's Window colour, which is the colour
    // ColorSelected sets and PanelColour reads back.
    colorPanel_->setAutoFillBackground(true);
    colorPanel_->setMinimumSize(64, 28);
    colourLayout->addWidget(colourButton);
    colourLayout->addStretch();
    colourLayout->addWidget(Named(new QLabel(QString::fromUtf8("当前笔迹颜色")), "RzLabel3"));
    colourLayout->addWidget(colorPanel_);

    penWidthTrack_ = Track("PenWidthTrack", TPadIni::kMinPenWidth, TPadIni::kMaxPenWidth);
    rainbowPen_ = Named(new QCheckBox(QString::fromUtf8("五彩笔迹")), "RainbowPen");

    auto* brushBox = Named(new QGroupBox(QString::fromUtf8("笔刷类型")), "MaoBiGroup");
    auto* brushLayout = new QHBoxLayout(brushBox);
    maoBiGroup_ = new QButtonGroup(this);
    // The position of a brush is its button id, and LoadControls and StoreControls cast that id
    // from and to TSignStyle. The captions must therefore stay in the order of the enum's values.
    const char* brushes[] = {"铅笔", "毛笔", "钢笔"};
    for (int i = 0; i < 3; ++i) {
        auto* item = new QRadioButton(QString::fromUtf8(brushes[i]));
        item->setObjectName(QStringLiteral("MaoBiGroup_%1").arg(i));
        maoBiGroup_->addButton(item, i);
        brushLayout->addWidget(item);
    }

    auto* left = new QVBoxLayout;
    left->addWidget(colourBox);
    left->addWidget(Captioned("RzLabel2", "笔迹粗细(1-10)", penWidthTrack_));
    left->addWidget(rainbowPen_);
    left->addWidget(brushBox);
    left->addStretch();

    // Right: how writing is recognised and delivered.
    auto* recogBox = Named(new QGroupBox(QString::fromUtf8(" 识别设置 ")), "RzGroupBox2");
    auto* recogLayout = new QVBoxLayout(recogBox);
    penUpTime_ = Track("PenUpTime", TPadIni::kMinPenUpTime, TPadIni::kMaxPenUpTime);
    // The steps apply to keys and clicks on the track; setValue still accepts values between them,
    // so a stored 1450 or 1437 is shown unchanged.
    penUpTime_->setSingleStep(50);
    penUpTime_->setPageStep(100);
    recogLayout->addWidget(Captioned("RzLabel1", "识别时间(300/2000)", penUpTime_));
    auto* rangeBox = Named(new QGroupBox(QString::fromUtf8("识别范围")), "RRangeGroup");
    auto* rangeLayout = new QGridLayout(rangeBox);
    for (int i = 0; i < 5; ++i) {
        rRange_[i] = new QCheckBox(QString::fromUtf8(kRangeItems[i].caption));
        rRange_[i]->setObjectName(QStringLiteral("RRangeGroup_%1").arg(i));
        // Three boxes to a row: item 4 goes to row 1, column 1.
        rangeLayout->addWidget(rRange_[i], i / 3, i % 3);
    }
    recogLayout->addWidget(rangeBox);

    voiceCorrect_ = Named(new QCheckBox(QString::fromUtf8("语音校正")), "VoiceCorrect");
    lianXiang_ = Named(new QCheckBox(QString::fromUtf8("联想词组")), "LianXiang");
    autoHide_ = Named(new QCheckBox(QString::fromUtf8("自动隐藏")), "AutoHide");
    auto* switches = new QHBoxLayout;
    switches->addWidget(voiceCorrect_);
    switches->addWidget(lianXiang_);
    switches->addWidget(autoHide_);

    learn_ = Named(new QCheckBox(QString::fromUtf8("从纠正中学习")), "LearnFromCorrections");
    forget_ = Named(new QPushButton(QString::fromUtf8("忘记所学")), "ForgetLearnt");
    connect(forget_, &QPushButton::clicked, this, [this] { ForgetClick(); });
    auto* learning = new QHBoxLayout;
    learning->addWidget(learn_);
    learning->addWidget(forget_);
    learning->addStretch();

    auto* routeBox = Named(new QGroupBox(QString::fromUtf8("文字输出方式")), "TextRouteGroup");
    auto* routeLayout = new QGridLayout(routeBox);
    textRoute_ = new QButtonGroup(this);
    // Automatic: through the input-method framework where it has a focused input context, else
    // typed directly; the clipboard only when chosen here.
    const struct {
        TextRoute route;
        const char* label;
        const char* name;
    } routes[] = {{TextRoute::Auto, "自动", "TextRouteAuto"},
                  {TextRoute::Im, "输入法框架", "TextRouteIm"},
                  {TextRoute::Direct, "直接输入", "TextRouteDirect"},
                  {TextRoute::Clipboard, "剪贴板粘贴", "TextRouteClipboard"}};
    int place = 0;
    for (const auto& r : routes) {
        auto* button = Named(new QRadioButton(QString::fromUtf8(r.label)), r.name);
        // The enum value is the button id, so the order of this table affects the placing alone
        // and not what is stored.
        textRoute_->addButton(button, static_cast<int>(r.route));
        routeLayout->addWidget(button, place / 2, place % 2);
        ++place;
    }
    autoStart_ = Named(new QCheckBox(QString::fromUtf8("登录时自动启动")), "AutoStart");

    auto* right = new QVBoxLayout;
    right->addWidget(recogBox);
    right->addLayout(switches);
    right->addLayout(learning);
    right->addWidget(routeBox);
    right->addWidget(autoStart_);
    right->addStretch();

    auto* ok = Named(new QPushButton(QString::fromUtf8("确定")), "BOk");
    auto* cancel = Named(new QPushButton(QString::fromUtf8("取消")), "BCancel");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { BOkClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] { BCancelClick(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    // Setting this layout on the dialog makes the dialog the parent of the widgets in the nested
    // layouts, which were created without one. From then on it deletes them.
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(columns, 1);
    whole->addLayout(buttons);
}

// Refreshes every control from the current state, which also discards edits left over from a
// cancelled showing. Without settings it does nothing and the controls stay as they are.
void TSetForm::LoadControls() {
    if (!settings_) return;
    const bool voice = voiceUnavailable_.isEmpty();
    voiceCorrect_->setEnabled(voice);
    // An unavailable voice is shown unticked whatever is stored. The disabled state set above is
    // what tells StoreControls not to write this tick back.
    voiceCorrect_->setChecked(voice && settings_->VoiceCorrect());
    voiceCorrect_->setText(QString::fromUtf8(voice ? "语音校正" : "语音校正（不可用）"));
    voiceCorrect_->setToolTip(voiceUnavailable_);
    lianXiang_->setChecked(settings_->LianXiang());
    autoHide_->setChecked(settings_->AutoHide());
    learn_->setChecked(settings_->LearnFromCorrections());
    // The callback is looked at here, so it must be set before LoadControls for the button to
    // appear.
    forget_->setVisible(static_cast<bool>(ForgetLearnt));
    rainbowPen_->setChecked(settings_->RainBowPen());
    // button() gives null for an id that has no button, so a style outside the three brushes
    // leaves the selection alone.
    if (auto* brush = maoBiGroup_->button(static_cast<int>(settings_->SignStyle()))) brush->setChecked(true);
    penWidthTrack_->setValue(settings_->PenWidth());
    penUpTime_->setValue(settings_->PenUpTime());
    ColorSelected(settings_->PenColor());
    QCheckBox* const* box = rRange_;
    // The box pointer advances in step with the table, so the first item reads into rRange_[0] and
    // the fifth into rRange_[4].
    for (const RangeItem& item : kRangeItems) (*box++)->setChecked(std::invoke(item.read, *settings_));
    textRoute_->button(static_cast<int>(settings_->TextRoute()))->setChecked(true);
    // Asked afresh from the autostart functions rather than from the settings, so the box shows
    // the state at the time of loading.
    autoStart_->setChecked(IsAutostartEnabled());
}

// Forgetting cannot be undone, so it happens at once on confirmation, not with OK.
void TSetForm::ForgetClick() {
    const bool confirmed =
        ConfirmForget ? ConfirmForget()
                      : QMessageBox::question(this, QString::fromUtf8("忘记所学"),
                                              QString::fromUtf8("删除从您的纠正中学到的全部字样？此操作不能撤销。")) ==
                            QMessageBox::Yes;
    // The callback is tested again because calling an empty std::function throws.
    if (confirmed && ForgetLearnt) ForgetLearnt();
}

// Puts all values into the settings before saving, so a failed save still leaves them in memory.
// SaveSettings and the autostart step both report failure by an exception, which BOkClick catches;
// if saving throws, autostart is not touched.
void TSetForm::StoreControls() {
    if (!settings_) return;
    if (voiceCorrect_->isEnabled()) settings_->SetVoiceCorrect(voiceCorrect_->isChecked());
    settings_->SetRainBowPen(rainbowPen_->isChecked());
    settings_->SetPenWidth(penWidthTrack_->value());
    settings_->SetPenColor(PanelColour());
    settings_->SetPenUpTime(penUpTime_->value());
    // checkedId is -1 while no button of the group is checked; the stored style is then kept
    // instead of being overwritten by a cast of -1.
    if (maoBiGroup_->checkedId() >= 0) settings_->SetSignStyle(static_cast<TSignStyle>(maoBiGroup_->checkedId()));
    QCheckBox* const* box = rRange_;
    // The order matters: with "简体中文" off and "繁体中文" on, the first write clears the simplified bits
    // and the second sets them again. Reversed, the clearing would come last.
    for (const RangeItem& item : kRangeItems) std::invoke(item.write, *settings_, (*box++)->isChecked());
    settings_->SetLianXiang(lianXiang_->isChecked());
    settings_->SetAutoHide(autoHide_->isChecked());
    settings_->SetLearnFromCorrections(learn_->isChecked());
    if (textRoute_->checkedId() >= 0) settings_->SetTextRoute(static_cast<TextRoute>(textRoute_->checkedId()));
    settings_->SaveSettings();
    std::string error;
    // Autostart is written only when the box differs from the present state, so pressing OK
    // without a change does not rewrite it.
    if (autoStart_->isChecked() != IsAutostartEnabled() && !SetAutostart(autoStart_->isChecked(), &error)) {
        throw Exception(error);
    }
}

// Changes the panel and nothing else. The palette is copied, altered and set back, because
// setPalette is what makes the widget repaint.
void TSetForm::ColorSelected(platform::Colour colour) {
    QPalette palette = colorPanel_->palette();
    palette.setColor(QPalette::Window, ToQColor(colour));
    colorPanel_->setPalette(palette);
}

platform::Colour TSetForm::PanelColour() const { return FromQColor(colorPanel_->palette().color(QPalette::Window)); }

void TSetForm::OpenColorDialog() {
    // The colour dialog is made on first use and kept as a child, so the signal is connected once
    // and not again at every opening.
    if (!colorDialog_) {
        colorDialog_ = new QColorDialog(this);
        colorDialog_->setObjectName(QStringLiteral("ColorDialog"));
        colorDialog_->setOption(QColorDialog::DontUseNativeDialog);
        colorDialog_->setWindowTitle(QString::fromUtf8("笔迹颜色"));
        connect(colorDialog_, &QColorDialog::colorSelected, this,
                [this](const QColor& colour) { ColorSelected(FromQColor(colour)); });
    }
    // Starts from the panel's colour, not the stored one, so a colour picked earlier in this
    // showing but not yet confirmed by OK is offered again.
    colorDialog_->setCurrentColor(ToQColor(PanelColour()));
    // open() returns at once; the choice arrives later through colorSelected, which is not sent
    // when the colour dialog is cancelled.
    colorDialog_->open();
}

void TSetForm::BOkClick() {
    // The settings already hold the new values when saving fails; the dialog still closes with
    // OK so that they take effect now, and the user is told they were not kept.
    try {
        StoreControls();
    } catch (const std::exception& error) {
        if (ShowError) ShowError(QString::fromUtf8(error.what()));
    }
    accept();
}

// The controls keep the abandoned edits until the next LoadControls, which is why it has to run
// before each showing.
void TSetForm::BCancelClick() { reject(); }

void TSetForm::showEvent(QShowEvent* event) {
    CentreOnScreen(*this);
    QDialog::showEvent(event);
}

} // namespace scribo
