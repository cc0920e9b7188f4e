/*
 * Tests how the user's files are saved and where they are looked for. One half covers atomic
 * saves: whole replacement, failure, links and leftover temporary files. The other covers the
 * runtime, config and program folders, which are chosen from environment variables, and the
 * private mode the runtime folder needs. Every test works in a scratch folder that is made afresh
 * before it and removed after it.
 */
#include "platform/AtomicFile.h"
#include "platform/UserFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace scribo::platform {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder named after the process id, so that test programs running side
// by side do not meet. SetUp clears it first, in case an earlier run with the same id was cut
// short.
class UserFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("scribo-userfiles-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // A file that is missing or empty reads as an empty string.
    static std::string Read(const std::string& path) {
        std::ostringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    }
    // Counts the direct entries of the folder, so a temporary file left beside the saved one shows
    // up as 2.
    std::size_t FileCount() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }
    fs::path dir_;
};

TEST_F(UserFiles, AtomicWriteReplacesWholeAndLeavesNoTemporary) {
    ASSERT_TRUE(WriteFileAtomically(Path("a.ini"), "first\n"));
    ASSERT_TRUE(WriteFileAtomically(Path("a.ini"), "second, longer\n"));
    EXPECT_EQ(Read(Path("a.ini")), "second, longer\n");
    EXPECT_EQ(FileCount(), 1u);
}

TEST_F(UserFiles, FailedWriteKeepsTheOldFileAndSaysWhy) {
    ASSERT_TRUE(WriteFileAtomically(Path("a.ini"), "old\n"));
    // A file-size limit makes the write itself fail, as a full disk would.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // By default this signal would end the test program; ignored, it lets the write return an
    // error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    // Only the soft limit is lowered, so it can be raised again. The new text has to be longer
    // than 4 bytes to hit it.
    tiny.rlim_cur = 4;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    std::string error;
    const bool written = WriteFileAtomically(Path("a.ini"), "a text too long for the limit\n", &error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Checked once the limit is back, so that it cannot cut short what the test program itself
    // writes to a file.
    EXPECT_FALSE(written);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(Read(Path("a.ini")), "old\n");
    EXPECT_EQ(FileCount(), 1u);

    // A missing folder is a failure too; the save does not create it.
    EXPECT_FALSE(WriteFileAtomically(Path("no/such/folder/a.ini"), "x", &error));
}

// Dotfile setups keep the settings elsewhere and link them in: the save goes to the file the link
// points to, keeps its mode, and the link stays. A link to anything but a regular file is not
// followed: the save replaces the link.
TEST_F(UserFiles, SavingThroughALinkWritesTheTargetAndKeepsItsMode) {
    fs::create_directories(dir_ / "dotfiles");
    ASSERT_TRUE(WriteFileAtomically(Path("dotfiles/a.ini"), "old\n"));
    fs::permissions(Path("dotfiles/a.ini"), fs::perms::owner_read | fs::perms::owner_write);
    // The relative target is resolved from the link's folder, not from the working directory.
    fs::create_symlink("dotfiles/a.ini", Path("a.ini"));
    ASSERT_TRUE(WriteFileAtomically(Path("a.ini"), "new\n"));
    EXPECT_TRUE(fs::is_symlink(Path("a.ini")));
    EXPECT_EQ(Read(Path("dotfiles/a.ini")), "new\n");
    EXPECT_EQ(fs::status(Path("dotfiles/a.ini")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // A device is no regular file. Writing through this link would lose the text, so a file of the
    // user's own must take its place.
    fs::create_symlink("/dev/null", Path("b.ini"));
    ASSERT_TRUE(WriteFileAtomically(Path("b.ini"), "mine\n"));
    EXPECT_FALSE(fs::is_symlink(Path("b.ini")));
    EXPECT_EQ(Read(Path("b.ini")), "mine\n");
}

TEST_F(UserFiles, StaleTemporaryFilesOfOurOwnAreRemoved) {
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // The first two have a listed name plus six characters and are old, so they go. The third
    // belongs to a name not listed, the fourth has four characters only, and the last is the
    // settings file itself.
    for (const char* name : {"a.ini.Ab12Cd", "a.ini.Zz9Yy8", "other.txt.Ab12Cd", "a.ini.Ab12", "a.ini"}) {
        std::ofstream(Path(name)) << "x";
        fs::last_write_time(Path(name), old);
    }
    // It fits the pattern as well, but its fresh time spares it: another program may be about to
    // rename it into place.
    std::ofstream(Path("a.ini.Fresh1")) << "a save under way";
    RemoveStaleTemporaryFiles(dir_.string() + "/", {"a.ini"});
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir_)) left.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before comparing.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"a.ini", "a.ini.Ab12", "a.ini.Fresh1", "other.txt.Ab12Cd"}));
}

// Without XDG_RUNTIME_DIR, another user may make our shared folder first, open to all: it is
// refused, and a private folder in the home takes its place.
TEST_F(UserFiles, ASquattedRuntimeFolderIsRefusedForAPrivateOne) {
    const char* savedRuntime = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = savedRuntime ? savedRuntime : "";
    unsetenv("XDG_RUNTIME_DIR");
    // Moves the shared location into the scratch folder, so the real temporary folder is not
    // touched.
    setenv("TMPDIR", dir_.c_str(), 1);
    setenv("HOME", Path("home").c_str(), 1);
    const std::string shared = Path("scribo-" + std::to_string(::geteuid())) + "/";
    EXPECT_EQ(RuntimeFolder(), shared) << "nobody there yet";
    ASSERT_TRUE(EnsurePrivateFolder(shared));
    EXPECT_EQ(RuntimeFolder(), shared) << "our own";
    // The owner is still ourselves, so it is the open mode alone that gets the folder refused
    // here.
    fs::permissions(shared, fs::perms::all);
    EXPECT_EQ(RuntimeFolder(), Path("home") + "/.cache/scribo-run/");
    EXPECT_TRUE(EnsurePrivateFolder(RuntimeFolder()));
    unsetenv("TMPDIR");
    if (savedRuntime) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
}

TEST_F(UserFiles, ConfigFolderFollowsTheEnvironment) {
    // Each variable is removed before the next is tried. The program's own is used as it stands,
    // while the XDG folder gets scribo/ and the home folder .config/scribo/ appended.
    setenv("SCRIBO_CONFIG_HOME", "/x/own", 1);
    EXPECT_EQ(ConfigFolder(), "/x/own/");
    unsetenv("SCRIBO_CONFIG_HOME");
    setenv("XDG_CONFIG_HOME", "/x/xdg", 1);
    EXPECT_EQ(ConfigFolder(), "/x/xdg/scribo/");
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(ConfigFolder(), "/home/u/.config/scribo/");
}

TEST_F(UserFiles, UserCopyWinsOverTheShippedDefault) {
    const std::string config = Path("config") + "/", program = Path("program") + "/";
    fs::create_directories(config);
    fs::create_directories(program);
    setenv("SCRIBO_CONFIG_HOME", config.c_str(), 1);
    setenv("SCRIBO_HOME", program.c_str(), 1);
    // With neither copy there, the answer is empty rather than a path to a missing file.
    EXPECT_EQ(FindUserFile("p.ini"), std::nullopt);
    std::ofstream(program + "p.ini") << "shipped";
    EXPECT_EQ(FindUserFile("p.ini"), program + "p.ini");
    std::ofstream(config + "p.ini") << "user";
    EXPECT_EQ(FindUserFile("p.ini"), config + "p.ini");
}

TEST_F(UserFiles, PrivateFolderIsCreatedClosedAndAnOpenOneRefused) {
    const std::string own = Path("run/scribo/");
    ASSERT_TRUE(EnsurePrivateFolder(own));
    struct stat st {};
    ASSERT_EQ(::stat(own.c_str(), &st), 0);
    // The mask drops the file type bits, leaving the permissions to compare.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    fs::create_directories(Path("open"));
    fs::permissions(Path("open"), fs::perms::all);
    std::string error;
    EXPECT_FALSE(EnsurePrivateFolder(Path("open"), &error));
    EXPECT_NE(error.find("0700"), std::string::npos);
    // The target is the very folder accepted above, so being a link is the only ground for
    // refusing it.
    fs::create_symlink(own, Path("link"));
    EXPECT_FALSE(EnsurePrivateFolder(Path("link"))); // a link could point anywhere
}

} // namespace
} // namespace scribo::platform
