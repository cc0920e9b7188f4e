// The teaching window over the real engine and dictionary of the program folder: characters of the
// sample set written on its canvas with the mouse, taught by a click on a candidate or by typing,
// listed, and deleted one at a time or all at once, each step reaching the store on the disk.

#include "testing/FindChild.h"
#include "testing/OffscreenWidgetsApp.h"
#include "ink/InkLines.h"
#include "platform/ProgramFolder.h"
#include "recog/TRecog.h"
#include "writingpad/TeachWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scribo {
namespace {

using scribo::testing::Find;

class TeachWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("scribo-teach-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        if (const char* old = std::getenv("SCRIBO_CONFIG_HOME")) savedConfig_ = old;
        ::setenv("SCRIBO_CONFIG_HOME", (folder_.string() + "/").c_str(), 1);
        samples_ = ReadInkLines(SCRIBO_INK_SAMPLES).value_or(std::vector<InkSample>{});
        ASSERT_FALSE(samples_.empty()) << SCRIBO_INK_SAMPLES;
        recog_ = std::make_unique<TRecog>(platform::ProgramFolder());
        ASSERT_FALSE(recog_->UserStore().Open());
        window_ = std::make_unique<TeachWindow>(*recog_);
        window_->ConfirmDeleteAll = [this](const std::string& character) {
            asked_.push_back(character);
            return true;
        };
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
    void TearDown() override {
        window_.reset();
        recog_.reset();
        if (savedConfig_)
            ::setenv("SCRIBO_CONFIG_HOME", savedConfig_->c_str(), 1);
        else
            ::unsetenv("SCRIBO_CONFIG_HOME");
        std::filesystem::remove_all(folder_);
    }

    // Writes the set's sample of label on the canvas with mouse drags, a point every 3 pixels.
    void Write(const std::string& label) {
        const auto sample =
            std::find_if(samples_.begin(), samples_.end(), [&](const InkSample& s) { return s.Label == label; });
        ASSERT_NE(sample, samples_.end()) << label;
        auto* canvas = Find<QWidget>(*window_, "TeachCanvas");
        const double scale = canvas->width() / 1000.0;
        const auto px = [scale](InkPoint p) {
            return QPoint(static_cast<int>(std::lround(p.X * scale)), static_cast<int>(std::lround(p.Y * scale)));
        };
        for (const InkStroke& stroke : sample->Strokes) {
            QTest::mousePress(canvas, Qt::LeftButton, {}, px(stroke.front()));
            for (std::size_t i = 1; i < stroke.size(); ++i) {
                const QPoint a = px(stroke[i - 1]), b = px(stroke[i]);
                const int steps = std::max(1, static_cast<int>((b - a).manhattanLength() / 3));
                for (int k = 1; k <= steps; ++k) QTest::mouseMove(canvas, a + (b - a) * k / steps);
            }
            QTest::mouseRelease(canvas, Qt::LeftButton, {}, px(stroke.back()));
        }
    }
    // The candidates shown, as UTF-8.
    std::vector<std::string> Candidates() const {
        std::vector<std::string> shown;
        for (int i = 1; i <= TeachWindow::kCandidates; ++i) {
            const auto name = "TeachCandidate" + std::to_string(i);
            auto* button = Find<QPushButton>(*window_, name.c_str());
            if (button && button->isEnabled()) shown.push_back(button->text().toStdString());
        }
        return shown;
    }
    int Listed() const { return Find<QListWidget>(*window_, "TeachSamples")->count(); }
    QString Status() const { return Find<QLabel>(*window_, "TeachStatus")->text(); }
    // The samples in the ink store's file as it is now, while the store stays open: its count at
    // byte 8 (docs/glyphex.md, "User store files").
    int StoredOnDisk() const {
        std::ifstream file(folder_ / TUserStore::kInkName, std::ios::binary);
        char header[12] = {};
        if (!file.read(header, sizeof header)) return 0;
        return static_cast<unsigned char>(header[8]) | static_cast<unsigned char>(header[9]) << 8;
    }

    std::filesystem::path folder_;
    std::optional<std::string> savedConfig_;
    std::vector<InkSample> samples_;
    std::unique_ptr<TRecog> recog_;
    std::unique_ptr<TeachWindow> window_;
    std::vector<std::string> asked_;
};

// Write, pick, see it listed, write another and type the character, delete one, delete all.
TEST_F(TeachWindowTest, ATaughtCharacterIsStoredListedAndDeletedOneByOneOrAll) {
    Write("冷");
    const std::vector<std::string> read = Candidates();
    ASSERT_GE(read.size(), 2u) << "the engine's candidates are shown as the ink is written";
    const std::string character = read[1]; // the user meant the second
    QTest::mouseClick(Find<QPushButton>(*window_, "TeachCandidate2"), Qt::LeftButton);
    EXPECT_EQ(Listed(), 1) << Status().toStdString();
    EXPECT_TRUE(Candidates().empty()) << "a stored sample clears the canvas";
    EXPECT_EQ(Find<QLineEdit>(*window_, "TeachCharacter")->text().toStdString(), character);

    // Other ink, the same character typed in: a second sample of it.
    Write("山");
    auto* typed = Find<QLineEdit>(*window_, "TeachCharacter");
    typed->setText(QString::fromStdString(character));
    QTest::mouseClick(Find<QPushButton>(*window_, "TeachStore"), Qt::LeftButton);
    ASSERT_EQ(Listed(), 2) << Status().toStdString();
    EXPECT_EQ(StoredOnDisk(), 2);

    window_->hide(); // reopened: the list is read afresh from the store
    window_->show();
    typed->setText(QString::fromStdString(character));
    ASSERT_EQ(Listed(), 2);
    auto* list = Find<QListWidget>(*window_, "TeachSamples");
    list->setCurrentRow(0);
    QTest::mouseClick(Find<QPushButton>(*window_, "TeachDeleteOne"), Qt::LeftButton);
    EXPECT_EQ(Listed(), 1);
    EXPECT_EQ(StoredOnDisk(), 1);

    typed->setText(QString::fromStdString(character));
    QTest::mouseClick(Find<QPushButton>(*window_, "TeachDeleteAll"), Qt::LeftButton);
    EXPECT_EQ(asked_, std::vector<std::string>{character});
    EXPECT_EQ(Listed(), 0);
    EXPECT_FALSE(Find<QPushButton>(*window_, "TeachDeleteAll")->isEnabled());
    EXPECT_EQ(StoredOnDisk(), 0);
}

// What the engine reads right already is not stored, and the user is told why.
TEST_F(TeachWindowTest, AnInkReadRightAlreadyIsNotStored) {
    Write("山");
    const std::vector<std::string> read = Candidates();
    ASSERT_FALSE(read.empty());
    QTest::mouseClick(Find<QPushButton>(*window_, "TeachCandidate1"), Qt::LeftButton);
    EXPECT_EQ(Listed(), 0);
    EXPECT_FALSE(Status().isEmpty());
    EXPECT_EQ(recog_->UserStore().SampleCount(), 0);
}

} // namespace
} // namespace scribo
