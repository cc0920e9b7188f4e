/*
 * Lays out the wizard's window and keeps it in step with PositioningWizard, which decides what is
 * shown. Clicks go to the wizard's methods; the wizard answers through events.Changed, and Draw
 * copies Screen() into the widgets. While Draw runs, drawing_ is set, so the signals raised by its
 * own changes are not taken for the user's. The widgets and the three callbacks must be in place
 * before ConnectTablet, which may claim a tablet at once.
 */
#include "padwright/TVirtualButtonForm.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace scribo {

namespace {

const QColor kRed(Qt::red);
const QColor kBlue(Qt::blue);

QLabel* MakeLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QPushButton* MakeButton(const char* name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

void SetTextColour(QLabel* label, WizardScreen::Colour colour) {
    QPalette p = label->palette();
    // The default colour comes from the parent, because the label's own palette still holds the
    // red or blue of an earlier call.
    const QColor text = colour == WizardScreen::Colour::Red ? kRed
                        : colour == WizardScreen::Colour::Blue
                            ? kBlue
                            : label->parentWidget()->palette().color(QPalette::WindowText);
    p.setColor(QPalette::WindowText, text);
    label->setPalette(p);
}

} // namespace

TVirtualButtonForm::TVirtualButtonForm(platform::HidDeviceController& hid, platform::EventLoop& loop,
                                       std::string programFolder, std::string configFolder)
    : wizard_(hid, loop, std::move(programFolder), std::move(configFolder)) {
    setObjectName("TVirtualButtonForm");
    setWindowTitle("功能按键定位和测试中心");

    auto* title = MakeLabel("Title", "手写板设置中心", this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    title->setFont(titleFont);

    pages_ = new QTabWidget(this);
    pages_->setObjectName("suiPageControl1");
    // The tabs are added in the order of WizardScreen::Page, whose values 0 to 2 Draw uses as tab
    // indexes.
    pages_->addTab(MakeTypePage(), "选择手写板类型");
    pages_->addTab(MakeLocatingPage(), "虚拟按键定位");
    pages_->addTab(MakeTestPage(), "测试虚拟按键");

    auto* exitBtn = MakeButton("Button1", "退出程序", this);
    typeSelectBtn_ = MakeButton("TypeSelectBtn", "下一步", this);
    backTypeSelectBtn_ = MakeButton("BackTypeSelectBtn", "重新开始", this);
    confirmBtn_ = MakeButton("ConfirmBtn", "完  成", this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(exitBtn);
    buttons->addStretch();
    buttons->addWidget(typeSelectBtn_);
    buttons->addWidget(backTypeSelectBtn_);
    buttons->addWidget(confirmBtn_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(pages_);
    layout->addLayout(buttons);
    setFixedSize(480, 400);

    connect(exitBtn, &QPushButton::clicked, this, [this] { wizard_.Button1Click(); });
    connect(typeSelectBtn_, &QPushButton::clicked, this, [this] { wizard_.TypeSelectBtnClick(); });
    connect(backTypeSelectBtn_, &QPushButton::clicked, this, [this] { wizard_.BackTypeSelectBtnClick(); });
    connect(confirmBtn_, &QPushButton::clicked, this, [this] { wizard_.ConfirmBtnClick(); });
    // Connected only after the tabs were added: the first addTab moves the current index from -1
    // to 0 and emits this signal, which would otherwise reach the wizard as a page change.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        if (!drawing_) wizard_.PageControlChange(static_cast<WizardScreen::Page>(index));
    });
    // One connection serves both choices. The radio buttons share a parent and exclude each other,
    // so picking standard_ switches network_ off and arrives here as SelectType(0).
    connect(network_, &QRadioButton::toggled, this, [this](bool on) {
        if (!drawing_) wizard_.SelectType(on ? 1 : 0);
    });

    wizard_.events.Changed = [this] { Draw(); };
    wizard_.events.Error = [this](const std::string& message) { ShowError(message); };
    wizard_.events.Close = [this] { close(); };
    // Fills the still empty labels and panels from the starting screen, before the tablet is
    // looked for.
    Draw();
    wizard_.ConnectTablet();
}

// The callbacks are emptied while the form is still whole. wizard_ is destroyed after this body,
// and nothing it does then can draw or close a form that is half gone.
TVirtualButtonForm::~TVirtualButtonForm() { wizard_.events = {}; }

QWidget* TVirtualButtonForm::MakeTypePage() {
    auto* page = new QWidget;
    page->setObjectName("suiTabSheet2");
    auto* heading = MakeLabel("Label1", "请选择手写板的类型", page);
    auto* hint = MakeLabel("Sheet2Label",
                           "在书写区域有“互联网”和“邮件”按钮的为网络版\r\n没有这两个按钮的为标准版\r\n\r\n"
                           "选择完毕后，点击“下一步”按钮",
                           page);
    auto* group = new QGroupBox(" 手写板类型", page);
    group->setObjectName("RadioType");
    standard_ = new QRadioButton("标准版", group);
    standard_->setObjectName("RadioType0");
    network_ = new QRadioButton("网络版", group);
    network_->setObjectName("RadioType1");
    standard_->setChecked(true);
    auto* items = new QVBoxLayout(group);
    items->addWidget(standard_);
    items->addWidget(network_);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading);
    layout->addWidget(hint);
    layout->addWidget(group);
    layout->addStretch();
    return page;
}

QWidget* TVirtualButtonForm::MakeLocatingPage() {
    auto* page = new QWidget;
    page->setObjectName("suiTabSheet3");
    serPanel_ = MakeLabel("SerPanel", "", page);
    serPanel_->setFrameStyle(QFrame::Box | QFrame::Plain);
    serPanel_->setAlignment(Qt::AlignCenter);
    serPanel_->setMinimumHeight(80);
    serPanel_->setWordWrap(true);
    progressLabel_ = MakeLabel("TotalProgressLabel", "", page);
    progressBar_ = new QProgressBar(page);
    progressBar_->setObjectName("TotalProgressBar");
    progressBar_->setRange(0, 100);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(serPanel_);
    layout->addStretch();
    layout->addWidget(progressLabel_);
    layout->addWidget(progressBar_);
    return page;
}

QWidget* TVirtualButtonForm::MakeTestPage() {
    auto* page = new QWidget;
    page->setObjectName("suiTabSheet4");
    auto* hint = MakeLabel("Label4", "点击书写区域的标点符号，\r\n\r\n可以测试是否工作正常。", page);
    auto* grid = new QGridLayout;
    constexpr int kColumns = 4;
    for (int n = 0; n < TShowButtons::kPanelCount; ++n) {
        auto* panel = new QLabel(page);
        panel->setObjectName(QString("BtnPanel%1").arg(n));
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setAlignment(Qt::AlignCenter);
        // Draw lights a panel through its Window colour, which a label paints only with this
        // switched on.
        panel->setAutoFillBackground(true);
        panel->setMinimumSize(80, 32);
        panel->hide();
        panels_[static_cast<std::size_t>(n)] = panel;
        // Fills the grid row by row: panel 13 goes to row 3, column 1.
        grid->addWidget(panel, n / kColumns, n % kColumns);
    }
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(hint);
    layout->addLayout(grid);
    layout->addStretch();
    return page;
}

void TVirtualButtonForm::Draw() {
    const WizardScreen& s = wizard_.Screen();
    // setCurrentIndex and setChecked emit the signals connected in the constructor. With the flag
    // set their handlers do nothing; without it, drawing would call back into the wizard as if the
    // user had acted.
    drawing_ = true;
    // Also turns back a tab the user picked, unless the wizard has made it the current step.
    pages_->setCurrentIndex(static_cast<int>(s.Step));
    (s.RadioTypeIndex == 1 ? network_ : standard_)->setChecked(true);
    serPanel_->setText(QString::fromStdString(s.SerPanel));
    SetTextColour(serPanel_, s.SerPanelColour);
    progressLabel_->setText(QString::fromStdString(s.TotalProgressLabel));
    progressBar_->setValue(s.TotalProgress);
    for (std::size_t n = 0; n < panels_.size(); ++n) {
        QLabel* panel = panels_[n];
        panel->setText(QString::fromStdString(s.Panels[n].Caption));
        panel->setVisible(s.Panels[n].Visible);
        QPalette p = panel->palette();
        // An unlit panel takes the form's button colour, since its own Window colour may still be
        // the red of the last drawing.
        p.setColor(QPalette::Window, s.Panels[n].Lit ? kRed : palette().color(QPalette::Button));
        panel->setPalette(p);
    }
    typeSelectBtn_->setEnabled(s.TypeSelectEnabled);
    backTypeSelectBtn_->setEnabled(s.BackTypeSelectEnabled);
    confirmBtn_->setEnabled(s.ConfirmEnabled);
    // Must come after the setEnabled above, because a disabled button cannot take the focus.
    if (s.ConfirmFocused && s.ConfirmEnabled) confirmBtn_->setFocus();
    drawing_ = false;
}

// Not modal in the blocking sense: the tablet keeps reporting while the box is open.
void TVirtualButtonForm::ShowError(const std::string& message) {
    auto* box =
        new QMessageBox(QMessageBox::Critical, windowTitle(), QString::fromStdString(message), QMessageBox::Ok, this);
    box->setObjectName("ErrorBox");
    // Each message gets a new box, and this frees it on closing rather than with the form. open()
    // returns at once, so several boxes can be up together.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// The window's own close button and events.Close both end here, so the tablet is given back either
// way. When the wizard asked for the close, FormClose runs inside the very wizard call that raised
// the event.
void TVirtualButtonForm::closeEvent(QCloseEvent* event) {
    wizard_.FormClose();
    event->accept();
}

} // namespace scribo
