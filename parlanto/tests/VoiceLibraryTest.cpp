/*
 * Checks how voice library files are recognised, using real files in a temporary folder. Headers
 * are built with VoiceLibHeaderBytes, put on disk by TempFolder, and read back through
 * ReadVoiceLibHeader or ScanVoiceLibraries. One test pairs sound and damaged headers with the
 * expected verdict; the other fixes which folder level a scan looks at.
 */
#include "parlanto/VoiceLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace scribo {

namespace {

namespace fs = std::filesystem;

// The process id keeps parallel test processes apart. Within one process every instance has the
// same path, so two must not be alive at once: the first one destroyed would delete the other's
// files.
struct TempFolder {
    fs::path path = fs::temp_directory_path() / ("parlanto-voices-" + std::to_string(::getpid()));
    TempFolder() { fs::create_directories(path); }
    ~TempFolder() { fs::remove_all(path); }
    std::string Write(const std::string& relative, const std::string& bytes) const {
        fs::create_directories((path / relative).parent_path());
        // The stream is a temporary that closes at the end of this statement, so the bytes are
        // written out before the caller gets the path.
        std::ofstream(path / relative, std::ios::binary) << bytes;
        return (path / relative).string();
    }
};

std::string Header(int type, int rate, int doubleByte = 1) {
    VoiceLibInfo info;
    info.Language = 2052;
    info.DoubleByte = doubleByte;
    info.VoiceType = type;
    info.SampleRate = rate;
    return VoiceLibHeaderBytes(info);
}

} // namespace

TEST(VoiceLibrary, HeaderIsCheckedBeforeUse) {
    TempFolder folder;
    struct Case {
        const char* name;
        std::string bytes;
        bool accepted;
    };
    // Swapping the first eight bytes for eight capitals leaves the rest of the header in place, so
    // only the signature differs from the valid case. 0xDFDFDFDF becomes -538976289 as an int.
    const Case cases[] = {
        {"valid", Header(1, 16000) + "body", true},
        {"signature in another case", "VCSNDLIB" + Header(1, 16000).substr(8), false},
        {"truncated header", Header(1, 16000).substr(0, 20), false},
        {"empty file", "", false},
        // Playback sizes its buffers from the rate and steps text by the flag: a negative rate
        // threw from the speech thread, a flag of -1 stepped by nothing for ever.
        {"negative sample rate", Header(1, static_cast<int>(0xDFDFDFDF)), false},
        {"no sample rate", Header(1, 0), false},
        {"sample rate beyond any sound card", Header(1, 1 << 30), false},
        {"double-byte flag of -1", Header(1, 16000, -1), false},
        {"double-byte flag of 2", Header(1, 16000, 2), false},
        {"single-byte text", Header(1, 16000, 0) + "body", true},
    };
    for (const auto& c : cases) {
        folder.Write("v.dat", c.bytes);
        VoiceLibInfo info;
        info.Folder = folder.path.string() + "/";
        info.FileName = "v.dat";
        std::string reason;
        EXPECT_EQ(ReadVoiceLibHeader(info, &reason), c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_EQ(info.Language, 2052);
            EXPECT_EQ(info.VoiceType, 1);
            EXPECT_EQ(info.SampleRate, 16000);
        } else {
            EXPECT_NE(reason.find("v.dat"), std::string::npos) << c.name;
        }
    }
    VoiceLibInfo missing;
    missing.Folder = folder.path.string() + "/";
    missing.FileName = "none.dat";
    EXPECT_FALSE(ReadVoiceLibHeader(missing));
}

TEST(VoiceLibrary, ScanListsEveryLibraryOfTheImmediateSubFoldersOnly) {
    TempFolder folder;
    folder.Write("top.dat", Header(0, 11025)); // the program folder itself: not listed
    folder.Write("a/one.dat", Header(0, 11025));
    folder.Write("a/two.dat", Header(1, 16000));
    folder.Write("a/readme.txt", "not a voice");
    folder.Write("b/deeper/three.dat", Header(0, 8000)); // too deep: not listed
    auto found = ScanVoiceLibraries(folder.path.string() + "/");
    // Ends the test on a wrong count, because the indexing below would run past a shorter vector.
    // The indexes also demand one.dat before two.dat.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].FileName, "one.dat");
    EXPECT_EQ(found[1].FileName, "two.dat");
    EXPECT_EQ(found[1].Folder, (folder.path / "a").string() + "/");
    EXPECT_EQ(found[1].SampleRate, 16000);
}

} // namespace scribo
