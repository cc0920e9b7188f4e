// The voice program's data files, damaged as a machine can damage them: each is refused at once
// with a reason, never read from a FIFO for ever nor from /dev/zero until the memory runs out.
#include "parlanto/PinyinKeyMap.h"
#include "parlanto/VoiceLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace scribo {
namespace {

namespace fs = std::filesystem;

TEST(DamagedVoiceFiles, ASpecialOrOverLargeFileIsRefused) {
    const fs::path dir = fs::temp_directory_path() / ("parlanto-damaged-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const struct {
        const char* damage;
        std::function<void(const std::string&)> make;
    } damages[] = {
        {"missing", [](const std::string&) {}},
        {"a folder", [](const std::string& path) { fs::create_directory(path); }},
        {"a FIFO", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); }},
        {"/dev/zero", [](const std::string& path) { fs::create_symlink("/dev/zero", path); }},
        {"over-large",
         [](const std::string& path) {
             std::ofstream(path) << "vcsndlib";
             fs::resize_file(path, std::uintmax_t{1} << 31);
         }},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.damage);
        const std::string keys = (dir / "mszr.dat").string();
        fs::remove_all(keys);
        d.make(keys);
        PinyinKeyMap map;
        EXPECT_FALSE(map.LoadFile(keys));

        VoiceLibInfo voice;
        voice.Folder = dir.string() + "/";
        voice.FileName = "male1-11.dat";
        fs::remove_all(voice.Path());
        d.make(voice.Path());
        std::string reason;
        EXPECT_FALSE(ReadVoiceLibHeader(voice, &reason));
        EXPECT_NE(reason.find(voice.Path()), std::string::npos) << reason;
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace scribo
