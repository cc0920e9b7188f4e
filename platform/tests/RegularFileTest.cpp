#include "platform/RegularFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace scribo::platform {
namespace {

namespace fs = std::filesystem;

// Whatever stands at a path we read is read only when it is a regular file that fits the format;
// everything else comes back with its reason at once, without blocking or reading without end.
TEST(RegularFile, OnlyARegularFileOfFittingSizeIsRead) {
    const fs::path dir = fs::temp_directory_path() / ("scribo-regular-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "f").string();
    const struct {
        const char* what;
        std::function<void()> make;
        bool read;
        bool missing;
        const char* problem;
    } cases[] = {
        {"regular", [&] { std::ofstream(path) << "0123456789"; }, true, false, ""},
        {"at the limit", [&] { std::ofstream(path) << std::string(16, 'x'); }, true, false, ""},
        {"missing", [] {}, false, true, "不存在"},
        {"dangling link", [&] { fs::create_symlink(dir / "none", path); }, false, true, "不存在"},
        {"over-large", [&] { std::ofstream(path) << std::string(17, 'x'); }, false, false, "过大"},
        {"a folder", [&] { fs::create_directory(path); }, false, false, "文件夹"},
        {"a FIFO", [&] { ::mkfifo(path.c_str(), 0600); }, false, false, "管道"},
        {"/dev/zero", [&] { fs::create_symlink("/dev/zero", path); }, false, false, "设备"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(path);
        c.make();
        const FileRead file = ReadRegularFile(path, 16);
        EXPECT_EQ(static_cast<bool>(file), c.read);
        EXPECT_EQ(file.missing, c.missing);
        EXPECT_NE(file.problem.find(c.problem), std::string::npos) << file.problem;
        EXPECT_EQ(RegularFileProblem(path, 16).has_value(), !c.read);
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace scribo::platform
