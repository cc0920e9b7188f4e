/*
 * Builds a tabbed dialog from the current settings and writes the changes back when it is
 * accepted. The page functions create their controls and register a write-back through OnAccept,
 * so Cancel leaves the settings as they were. A page's write-back runs only if that page was
 * displayed, which is tracked in its "shown" property. The library page also scans for installed
 * voices and uses that list both to fill its table and to store the choice.
 */
#include "parlanto/app/CSettingsSheet.h"

#include "parlanto/SpeechLibrary.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace scribo {

namespace {

// The page must already have a layout, which NewPage gives it. The same holds for Radio and
// SpeedSlider.
QCheckBox* Check(QWidget* page, const char* name, const char* text, int value) {
    auto* box = new QCheckBox(QString::fromUtf8(text), page);
    box->setObjectName(name);
    box->setChecked(value != 0);
    page->layout()->addWidget(box);
    return box;
}

// Radio buttons with the same parent exclude each other in Qt, so each page can hold one such
// group without a QButtonGroup.
QRadioButton* Radio(QWidget* page, const char* name, const char* text, bool on) {
    auto* radio = new QRadioButton(QString::fromUtf8(text), page);
    radio->setObjectName(name);
    radio->setChecked(on);
    page->layout()->addWidget(radio);
    return radio;
}

QSlider* SpeedSlider(QWidget* page, int speed) {
    auto* slider = new QSlider(Qt::Horizontal, page);
    slider->setObjectName("Speed");
    slider->setRange(-50, 150);
    slider->setTickInterval(20);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setValue(speed);
    // The label gets its first text here because the slider's value was set before the signal was
    // connected.
    auto* label = new QLabel(SpeedLabel(speed), page);
    label->setObjectName("SpeedLabel");
    label->setStyleSheet("color: blue");
    QObject::connect(slider, &QSlider::valueChanged, label, [label](int v) { label->setText(SpeedLabel(v)); });
    page->layout()->addWidget(slider);
    page->layout()->addWidget(label);
    return slider;
}

// Notes, taken when OK is pressed, of what to write back from a page that was shown.
template <typename Fn> void OnAccept(QDialog* sheet, QWidget* page, Fn write) {
    // The page is the connection's context object, so the connection ends when the page is
    // destroyed and write can't run on deleted controls.
    QObject::connect(sheet, &QDialog::accepted, page, [page, write] {
        // Tested at the time of acceptance, not of registration. Pages the user didn't open leave
        // their settings untouched, even if those changed elsewhere while the sheet was open.
        if (page->property("shown").toBool()) write();
    });
}

QWidget* NewPage(QTabWidget* pages, const char* name, const char* title) {
    auto* page = new QWidget(pages);
    page->setObjectName(name);
    new QVBoxLayout(page);
    pages->addTab(page, QString::fromUtf8(title));
    return page;
}

} // namespace

// Words a speed as a difference from normal: 30 gives "快30%", -20 gives "慢20%" and 0 gives "相同".
// The sign is carried by the word, so the number is negated for slow speeds.
QString SpeedLabel(int speed) {
    if (speed > 0) return QStringLiteral("快%1%").arg(speed);
    if (speed < 0) return QStringLiteral("慢%1%").arg(-speed);
    return QStringLiteral("相同");
}

// settings and current are written to on acceptance, so they must outlive the sheet.
CSettingsSheet::CSettingsSheet(VoiceSettings& settings, VoiceLibInfo& current, const std::string& programFolder,
                               int firstPage, QWidget* owner)
    : QDialog(owner), settings_(settings), current_(current), programFolder_(programFolder) {
    setObjectName("CSettingsSheet");
    setWindowTitle(QStringLiteral("设置"));
    pages_ = new QTabWidget(this);
    // The order of these four calls fixes the page numbers that firstPage refers to: 0 window, 1
    // prompt, 2 reading, 3 library.
    WindowPage();
    RemindPage();
    ReadPage();
    LibPage();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addWidget(buttons);
    // A page counts as shown once it was the current one.
    auto markShown = [this](int index) {
        if (QWidget* page = pages_->widget(index)) page->setProperty("shown", true);
    };
    // Connected after the pages are added, because adding the first tab already emits
    // currentChanged and would mark page 0 as shown even when the sheet opens on another page.
    connect(pages_, &QTabWidget::currentChanged, this, markShown);
    pages_->setCurrentIndex(firstPage);
    // Needed for page 0: it is already current, so setCurrentIndex(0) emits no signal and the page
    // would otherwise lose its changes on OK.
    markShown(firstPage);
}

void CSettingsSheet::accept() { QDialog::accept(); }

QWidget* CSettingsSheet::WindowPage() {
    QWidget* page = NewPage(pages_, "CWindowPage", "窗口");
    const int type = settings_.WindowType;
    auto* small = Radio(page, "r1004", "使用小图标", type == 0);
    auto* large = Radio(page, "r1003", "使用大图标", type == 1);
    auto* tray = Radio(page, "r1007", "任务栏图标", type == 2);
    auto* caption = Radio(page, "r1008", "窗口嵌入图标", type == 3);
    (void)small;
    auto* autoPos = Check(page, "c1005", "自动定位窗口", settings_.AutoPos);
    auto* exitSave = Check(page, "c1006", "程序结束时保存设置", settings_.ExitSave);
    auto* welcome = Check(page, "c1013", "显示欢迎画面", settings_.Welcome);
    auto* banner = Check(page, "c1014", "显示开始画面", settings_.Banner);
    OnAccept(this, page, [=, this] {
        // The small icon type is what remains when none of the other three is checked, so its
        // button needs no test.
        settings_.WindowType = caption->isChecked() ? 3 : tray->isChecked() ? 2 : large->isChecked() ? 1 : 0;
        settings_.AutoPos = autoPos->isChecked();
        settings_.ExitSave = exitSave->isChecked();
        settings_.Welcome = welcome->isChecked();
        settings_.Banner = banner->isChecked();
    });
    return page;
}

QWidget* CSettingsSheet::RemindPage() {
    QWidget* page = NewPage(pages_, "CRemindPage", "提示");
    auto* speed = SpeedSlider(page, settings_.RemindSpeed);
    auto* kb = Check(page, "c1004", "英文字符提示", settings_.RemindKB);
    auto* mspy = Check(page, "c1002", "微软拼音输入法（双拼）上屏前提示", settings_.RemindMSPY);
    auto* after = Check(page, "c1003", "标准输入法上屏后提示", settings_.RemindAfter);
    auto* tpAfter = Check(page, "c1006", "第三方输入法上屏后提示", settings_.RemindTPAfter);
    auto* filter = Check(page, "c1005", "过滤连续按键 （当按住某键不松手时只读一次）", settings_.RemindFilter);
    auto* warning = Check(page, "c1010", "无读音字报警 （对语音库中没有的读音报警）", settings_.RemindWarning);
    // Prompting after the standard and after another input method exclude each other.
    connect(after, &QCheckBox::toggled, tpAfter, [tpAfter](bool on) {
        if (on) tpAfter->setChecked(false);
    });
    connect(tpAfter, &QCheckBox::toggled, after, [after](bool on) {
        if (on) after->setChecked(false);
    });
    OnAccept(this, page, [=, this] {
        settings_.RemindSpeed = speed->value();
        settings_.RemindKB = kb->isChecked();
        settings_.RemindMSPY = mspy->isChecked();
        settings_.RemindAfter = after->isChecked();
        settings_.RemindTPAfter = tpAfter->isChecked();
        settings_.RemindFilter = filter->isChecked();
        settings_.RemindWarning = warning->isChecked();
    });
    return page;
}

QWidget* CSettingsSheet::ReadPage() {
    QWidget* page = NewPage(pages_, "CReadPage", "朗读");
    auto* speed = SpeedSlider(page, settings_.ReadSpeed);
    const int source = settings_.ReadSource;
    auto* clipboard = Radio(page, "r1004", "剪贴板", source == 0);
    auto* file = Radio(page, "r1006", "文件", source == 1);
    // The file source can't be picked here, but if it is already stored the button still shows as
    // checked and the write-back keeps 1.
    file->setEnabled(false);
    auto* edit = Radio(page, "r1005", "编辑窗口", source == 2);
    auto* fastSym = Check(page, "c1011", "快速字符发音", settings_.ReadFastSym);
    auto* filter = Check(page, "c1009", "过滤特殊字符", settings_.ReadFilter);
    auto* warning = Check(page, "c1010", "无读音字报警", settings_.ReadWarning);
    OnAccept(this, page, [=, this] {
        settings_.ReadSpeed = speed->value();
        // With none of the buttons checked, as for a stored source outside 0 to 2, the old value
        // is kept.
        settings_.ReadSource = clipboard->isChecked() ? 0
                               : file->isChecked()    ? 1
                               : edit->isChecked()    ? 2
                                                      : settings_.ReadSource.load();
        settings_.ReadFastSym = fastSym->isChecked();
        settings_.ReadFilter = filter->isChecked();
        settings_.ReadWarning = warning->isChecked();
    });
    return page;
}

QWidget* CSettingsSheet::LibPage() {
    QWidget* page = NewPage(pages_, "CLibPage", "语音库");
    auto* directX = Check(page, "c1012", "高级语音合成", settings_.SoundDirectX);
    // Scanned once while the sheet is built. Table rows are used as indexes into libraries_, so
    // the table must stay in this order; sorting it would make a row select a different voice.
    libraries_ = ScanVoiceLibraries(programFolder_);
    auto* list = new QTableWidget(static_cast<int>(libraries_.size()), 4, page);
    list->setObjectName("l1015");
    list->setHorizontalHeaderLabels(
        {QStringLiteral("文件名"), QStringLiteral("语言"), QStringLiteral("类型"), QStringLiteral("音质")});
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->verticalHeader()->hide();
    list->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < static_cast<int>(libraries_.size()); ++row) {
        const auto& lib = libraries_[static_cast<std::size_t>(row)];
        // rfind with position 0 tests whether the path starts with the program folder. With
        // "/opt/app/" as that folder, "/opt/app/voices/" is shown as "voices/", while a folder
        // elsewhere keeps its full path.
        std::string folder =
            lib.Folder.rfind(programFolder_, 0) == 0 ? lib.Folder.substr(programFolder_.size()) : lib.Folder;
        // Windows locale identifiers of the voices: 2052 is Chinese (PRC).
        const QString language =
            lib.Language == 2052 ? QLocale(QLocale::Chinese, QLocale::China).nativeLanguageName() : QString();
        const QString cells[] = {QString::fromStdString(folder + lib.FileName), language,
                                 lib.VoiceType == 0 ? QStringLiteral("男声") : QStringLiteral("女声"),
                                 QStringLiteral("%1 Hz").arg(lib.SampleRate)};
        for (int col = 0; col < 4; ++col) list->setItem(row, col, new QTableWidgetItem(cells[col]));
        // Preselects the voice in use. The comparison ignores case, so a path stored with
        // different capitals still finds its row.
        if (QString::fromStdString(lib.Path()).compare(QString::fromStdString(current_.Path()), Qt::CaseInsensitive) ==
            0)
            list->selectRow(row);
    }
    page->layout()->addWidget(list);
    // Evaluated at each click, so the buttons act on the row chosen at that moment. Without a
    // valid row they fall back to the folder of the current voice.
    auto selectedFolder = [this, list] {
        const int row = list->currentRow();
        return row >= 0 && row < static_cast<int>(libraries_.size()) ? libraries_[static_cast<std::size_t>(row)].Folder
                                                                     : current_.Folder;
    };
    auto* settingsButton = new QPushButton(QStringLiteral("设置"), page);
    settingsButton->setObjectName("b1010");
    connect(settingsButton, &QPushButton::clicked, this,
            [=] { SpeechLibrary::ShowDialog(selectedFolder(), "SLShowSettings"); });
    auto* aboutButton = new QPushButton(QStringLiteral("关于"), page);
    aboutButton->setObjectName("b1011");
    connect(aboutButton, &QPushButton::clicked, this,
            [=] { SpeechLibrary::ShowDialog(selectedFolder(), "SLShowAbout"); });
    page->layout()->addWidget(settingsButton);
    page->layout()->addWidget(aboutButton);
    OnAccept(this, page, [=, this] {
        settings_.SoundDirectX = directX->isChecked();
        const int row = list->currentRow();
        // A table can have a current row with nothing selected, so both are tested. Without a real
        // selection the stored voice stays, while the check box above has already been saved.
        if (row < 0 || row >= static_cast<int>(libraries_.size()) || list->selectedItems().isEmpty()) return;
        const auto& chosen = libraries_[static_cast<std::size_t>(row)];
        // The new voice is used from the next start: the speech library keeps the voice it
        // was started with.
        current_.Folder = chosen.Folder;
        current_.FileName = chosen.FileName;
        // Stored relative to the program folder when the voice lies inside it, so the setting
        // still fits if the whole folder is moved. current_ keeps the full path.
        settings_.SoundPath =
            chosen.Folder.rfind(programFolder_, 0) == 0 ? chosen.Folder.substr(programFolder_.size()) : chosen.Folder;
        settings_.SoundName = chosen.FileName;
    });
    return page;
}

} // namespace scribo
