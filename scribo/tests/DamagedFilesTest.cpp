// Every file Scribo reads from its program folder, damaged in each way a machine can damage it:
// the program starts, the user is told once which file is to blame, and handwriting goes on. Only
// the dictionary is fatal, since without it there is nothing to recognise with; its message names
// the file and what to do.

#include "testing/ScriboRig.h"
#include "ink/InkLines.h"
#include "recog/SampleLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace scribo::testing {
namespace {

namespace fs = std::filesystem;

// The kinds trip a reader at different points: a FIFO with no writer blocks a plain open,
// /dev/zero opens but never comes to an end, and a folder has a name that exists but no bytes to
// read.
enum class Damage { Missing, Unreadable, Folder, Fifo, DevZero, OverLarge };

const char* Name(Damage damage) {
    switch (damage) {
    case Damage::Missing: return "missing";
    case Damage::Unreadable: return "unreadable";
    case Damage::Folder: return "a folder";
    case Damage::Fifo: return "a FIFO";
    case Damage::DevZero: return "a link to /dev/zero";
    case Damage::OverLarge: return "over-large";
    }
    return "?";
}

// A program folder of links to the build's files, one of which is damaged.
class DamagedProgramFolder {
public:
    // The process id in the name keeps test programs running at the same time apart, and the
    // removal clears what an earlier process with the same id left. SCRIBO_HOME has to be set,
    // because it goes straight into a path.
    DamagedProgramFolder(const std::string& file, Damage damage)
        : path_(fs::temp_directory_path() / ("scribo-damaged-" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
        const fs::path built = std::getenv("SCRIBO_HOME");
        // The damaged file's name is left free here, so that Damage_ can put something else in its
        // place.
        for (const auto& entry : fs::directory_iterator(built))
            if (entry.path().filename() != file) fs::create_symlink(entry.path(), path_ / entry.path().filename());
        Damage_(path_ / file, built / file, damage);
        // Copied before setenv replaces the value, as the pointer from getenv may not outlive that
        // call. The destructor puts the copy back.
        saved_ = std::getenv("SCRIBO_HOME");
        ::setenv("SCRIBO_HOME", Folder().c_str(), 1);
    }
    ~DamagedProgramFolder() {
        ::setenv("SCRIBO_HOME", saved_.c_str(), 1);
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string Folder() const { return path_.string() + "/"; }

private:
    static void Damage_(const fs::path& path, const fs::path& good, Damage damage) {
        switch (damage) {
        case Damage::Missing: break;
        case Damage::Unreadable:
            // A real copy, because changing permissions through a link would change the build's
            // own file.
            fs::copy_file(good, path);
            fs::permissions(path, fs::perms::none);
            break;
        case Damage::Folder: fs::create_directory(path); break;
        case Damage::Fifo: ::mkfifo(path.c_str(), 0600); break;
        case Damage::DevZero: fs::create_symlink("/dev/zero", path); break;
        case Damage::OverLarge: {
            // A sparse file: large to the reader, nothing on the disk.
            std::ofstream(path, std::ios::binary).put('x');
            // resize_file needs a file that exists, hence the one byte written first. The shift is
            // done in uintmax_t and gives 2147483648 bytes, one more than a signed 32-bit size can
            // hold.
            fs::resize_file(path, std::uintmax_t{1} << 31);
            break;
        }
        }
    }

    fs::path path_;
    std::string saved_;
};

// Writes one stored sample of 木 with the pen and tells whether exactly that character was typed.
// Anything typed earlier in the same rig would make it false, as would samples without a 木. The
// rig must have a root, which is used without a check.
bool WritesCharacters(ScriboRig& rig, const std::vector<InkSample>& samples) {
    const auto sample =
        std::find_if(samples.begin(), samples.end(), [](const InkSample& s) { return s.Label == "木"; });
    if (sample == samples.end()) return false;
    rig.Plug(RigTablet::Plain);
    for (const auto& stroke : LayOutSideBySide({&*sample}, 300, 6, {160, 250}, 900)) {
        for (const InkPoint& p : stroke.Points) rig.PenAt(p.X, p.Y);
        rig.PenAway();
    }
    // Recognition waits for a pause after the last stroke; moving the rig's clock on by that
    // interval brings it about without a real wait.
    rig.Clock.Advance(rig.Root()->RecogReceiver().Engine().RecogInterval());
    return rig.Keys.Typed == "木";
}

// Four files in six kinds of damage make 24 cases, or 20 as root, where the unreadable ones are
// skipped.
TEST(DamagedFiles, AnOptionalFileDisablesOnlyItsFeatureAndTheDictionaryNamesItself) {
    const auto samples = ReadInkLines(SCRIBO_INK_SAMPLES);
    ASSERT_TRUE(samples);
    const struct {
        const char* file;
        bool fatal;
        const char* feature; // what the message says is off
    } files[] = {
        {"Aux_Key.ini", false, "辅助键"},
        {"CiZu.dat", false, "联想"},
        {"Phrase1.phr", false, "联想"},
        {"PC_HSDic.dat", true, "重新安装"},
    };
    for (const auto& f : files) {
        for (Damage damage :
             {Damage::Missing, Damage::Unreadable, Damage::Folder, Damage::Fifo, Damage::DevZero, Damage::OverLarge}) {
            // Permissions do not stop root.
            if (damage == Damage::Unreadable && ::geteuid() == 0) continue;
            SCOPED_TRACE(std::string(f.file) + " " + Name(damage));
            // Declared before the rig, so it is destroyed after it: the folder and SCRIBO_HOME
            // stay in place for as long as the rig lives.
            DamagedProgramFolder folder(f.file, damage);
            ScriboRig rig(folder.Folder());
            // An assertion and not an expectation, because the lines below index the first error.
            ASSERT_EQ(rig.Errors.size(), 1u) << ::testing::PrintToString(rig.Errors);
            EXPECT_NE(rig.Errors[0].find(folder.Folder() + f.file), std::string::npos) << rig.Errors[0];
            EXPECT_NE(rig.Errors[0].find(f.feature), std::string::npos) << rig.Errors[0];
            if (f.fatal) {
                EXPECT_EQ(rig.Root(), nullptr);
            } else {
                ASSERT_NE(rig.Root(), nullptr);
                EXPECT_TRUE(WritesCharacters(rig, *samples));
            }
        }
    }
}

TEST(DamagedFiles, PrintedKeysWithoutTheirFileAreNamedOnceAndWritingGoesOn) {
    const auto samples = ReadInkLines(SCRIBO_INK_SAMPLES);
    ASSERT_TRUE(samples);
    DamagedProgramFolder folder("Setting.dat", Damage::Missing);
    ScriboRig rig(folder.Folder());
    ASSERT_NE(rig.Root(), nullptr);
    // Attaching three times gives the missing file three chances to be reported, yet one message
    // is expected in all. WritesCharacters then plugs in a fourth time and has to get its
    // character typed.
    for (int attach = 0; attach < 3; ++attach) {
        rig.Plug(RigTablet::Plain);
        rig.Unplug();
    }
    ASSERT_EQ(rig.Errors.size(), 1u) << ::testing::PrintToString(rig.Errors);
    EXPECT_NE(rig.Errors[0].find(folder.Folder() + "Setting.dat"), std::string::npos) << rig.Errors[0];
    EXPECT_NE(rig.Errors[0].find("虚拟键"), std::string::npos) << rig.Errors[0];
    EXPECT_TRUE(WritesCharacters(rig, *samples));
}

} // namespace
} // namespace scribo::testing
