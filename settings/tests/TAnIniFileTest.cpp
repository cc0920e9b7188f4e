/*
 * Checks reading, writing and deleting keys through one TAnIniFile named a.ini, by its results,
 * its error messages and the bytes left on disk. Reads here come from the copy in the config
 * folder; a write with no such copy starts from the one in the program folder. Failures arrive as
 * IniFileError, which the fixture turns into text so that a test can compare it.
 */
#include "settings/IniFileError.h"
#include "settings/TAnIniFile.h"

#include "testing/TempFolders.h"

#include <csignal>
#include <sys/resource.h>

namespace scribo {
namespace {

class AnIniFile : public testing::TempFolders {
protected:
    void SetUp() override {
        TempFolders::SetUp();
        ini_.IniFileFunction().SetFileName("a.ini");
    }
    // The message the failing call raised, or "" when it raised nothing.
    template <typename Call> static std::string ErrorOf(Call call) {
        // Only IniFileError is turned into text. An exception of another type escapes and fails
        // the test, so a result of "" means that the call went through.
        try {
            call();
        } catch (const IniFileError& error) {
            return error.what();
        }
        return "";
    }
    TAnIniFile ini_;
};

// A file that is there but cannot be read is named with the reason, not taken for a missing one.
TEST_F(AnIniFile, AFileThatCannotBeReadIsNamedWithTheReason) {
    using S = TAnIniSessionType;
    Write(Config("a.ini"), "[s]\nk=1\n");
    // Extends the file to 2147483648 bytes, one more than a signed 32-bit integer can hold. The
    // added range reads as zeros and on common Linux file systems takes no disk space.
    std::filesystem::resize_file(Config("a.ini"), std::uintmax_t{1} << 31);
    const std::string error = ErrorOf([&] { ini_.ReadIniFile("s", "k", S::An_String); });
    EXPECT_NE(error.find(Config("a.ini")), std::string::npos) << error;
    EXPECT_NE(error.find("过大"), std::string::npos) << error;
    std::filesystem::remove(Config("a.ini"));
    std::filesystem::create_directory(Config("a.ini"));
    EXPECT_NE(ErrorOf([&] { ini_.ReadIniFile("s", "k", S::An_String); }).find(Config("a.ini") + "：这是一个文件夹"),
              std::string::npos);
    std::filesystem::remove(Config("a.ini"));
    if (::geteuid() == 0) return; // permissions do not stop root
    Write(Config("a.ini"), "[s]\nk=1\n");
    std::filesystem::permissions(Config("a.ini"), std::filesystem::perms::none);
    EXPECT_NE(ErrorOf([&] { ini_.ReadIniFile("s", "k", S::An_String); }).find("permission denied"), std::string::npos);
}

TEST_F(AnIniFile, ReadAndDeleteSayWhatIsMissing) {
    using S = TAnIniSessionType;
    EXPECT_EQ(ErrorOf([&] { ini_.ReadIniFile("s", "k", S::An_String); }), "找不到路径,或 ini 文件不存在！");
    EXPECT_EQ(ErrorOf([&] { ini_.DeleteIniFileKey("s", "k"); }), "找不到路径,或 ini 文件不存在！");
    Write(Config("a.ini"), "[other]\nk=1\n");
    EXPECT_EQ(ErrorOf([&] { ini_.ReadIniFile("s", "k", S::An_String); }), "a.ini 中小节[s]内容不存在，读取失败！");
    EXPECT_EQ(ErrorOf([&] { ini_.DeleteIniFileKey("s", "k"); }), "a.ini 中小节[s]内容不存在，删除失败！");

    TAnIniFile unnamed;
    // Execute on an object without a file name must not throw, yet it still clears the result of
    // an earlier call. The explicit write below does raise.
    unnamed.SetResultInfo().OutResult = "stale";
    unnamed.Execute();
    EXPECT_EQ(unnamed.SetResultInfo().OutResult, "");
    EXPECT_EQ(ErrorOf([&] { unnamed.WriteIniFile("s", "k", S::An_String, "v"); }), "文件名不能为空,写入失败！");
}

TEST_F(AnIniFile, EachTypeReadsInItsOwnTextFormWithZeroForMissingOrUnreadable) {
    Write(Config("a.ini"), "[s]\nhex=$1F\nword=abc\nflag=1\nFLAG2=True\nf=2.50\nd=2024-02-29\nbadDate=2023-02-29\n"
                           "dt=2024-01-02 03:04:05\nt=25:00:00\n");
    using S = TAnIniSessionType;
    const struct {
        const char* key;
        S type;
        const char* text;
    } cases[] = {
        {"hex", S::An_Integer, "31"},
        {"word", S::An_Integer, "0"},
        {"missing", S::An_Integer, "0"},
        {"flag", S::An_Bool, "TRUE"},
        {"flag2", S::An_Bool, "TRUE"},
        {"word", S::An_Bool, "FALSE"},
        {"f", S::An_Float, "2.5"},
        {"missing", S::An_Float, "0"},
        {"d", S::An_Date, "2024-02-29"},
        {"badDate", S::An_Date, "1899-12-30"},
        {"dt", S::An_DateTime, "2024-01-02 03:04:05"},
        {"t", S::An_Time, "00:00:00"},
        {"word", S::An_String, "abc"},
        {"missing", S::An_String, ""},
    };
    // The section is asked for as "S" and one key as "flag2", while the file has [s] and FLAG2, so
    // names must match without regard to case. Values come back normalised: $1F is 1 * 16 + 15 =
    // 31, and 2.50 loses its last zero. 2023 is no leap year, so its 29 February falls back to the
    // zero date, 1899-12-30.
    for (const auto& c : cases) {
        EXPECT_EQ(ini_.ReadIniFile("S", c.key, c.type), c.text) << c.key;
    }
}

TEST_F(AnIniFile, ExecuteWithEmptyValueWritesThePreviousValueAgain) {
    IniFileName& f = ini_.IniFileFunction();
    f.SetOperaType(TAnIniOperaType::anWriteIniFile);
    f.SetSessionStr("s");
    f.SetIdentStr("k");
    f.SetValueStr("first");
    ini_.Execute();
    f.SetIdentStr("other");
    f.SetValueStr("");
    ini_.Execute();
    EXPECT_EQ(Read(Config("a.ini")), "[s]\nk=first\nother=first\n");
}

TEST_F(AnIniFile, WritingStartsFromTheShippedCopyAndLeavesItAlone) {
    Write(Program("a.ini"), "; shipped\n[s]\nk=1\n");
    // The value is parsed before it is stored: $10 is hexadecimal, so the file gets the decimal
    // 16.
    ini_.WriteIniFile("s", "k", TAnIniSessionType::An_Integer, "$10");
    EXPECT_EQ(Read(Config("a.ini")), "; shipped\n[s]\nk=16\n");
    EXPECT_EQ(Read(Program("a.ini")), "; shipped\n[s]\nk=1\n");
}

TEST_F(AnIniFile, BadWritesRaiseAndLeaveTheFileAsItWas) {
    Write(Config("a.ini"), "[s]\nk=1\n");
    using S = TAnIniSessionType;
    EXPECT_NE(ErrorOf([&] { ini_.WriteIniFile("s", "k", S::An_Integer, "12abc"); }), "");
    EXPECT_NE(ErrorOf([&] { ini_.WriteIniFile("s", "k", S::An_Date, "2023-13-01"); }), "");
    // A line break in a value, or in the section name below, would add lines of its own to the
    // file, so both must be refused.
    EXPECT_NE(ErrorOf([&] { ini_.WriteIniFile("s", "k", S::An_String, "x\n[evil]\ny=1"); }), "");
    EXPECT_NE(ErrorOf([&] { ini_.WriteIniFile("s]\n[t", "k", S::An_String, "x"); }), "");
    EXPECT_EQ(Read(Config("a.ini")), "[s]\nk=1\n");

    // A write that fails (a file-size limit stands in for a full disk): the error names the file
    // and the old contents stay.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit return an
    // error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    // Only the soft limit drops, so the saved one can be put back without privileges. The new
    // text, "[s]\nk=2\n", has 8 bytes and cannot fit into 4. The old limit returns before the
    // checks, which may write output themselves.
    tiny.rlim_cur = 4;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    const std::string error = ErrorOf([&] { ini_.WriteIniFile("s", "k", S::An_String, "2"); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_TRUE(error.starts_with("无法写入 a.ini")) << error;
    EXPECT_EQ(Read(Config("a.ini")), "[s]\nk=1\n");
}

TEST_F(AnIniFile, DeleteRemovesTheKeyOrTheWholeSection) {
    Write(Config("a.ini"), "[s]\nk=1\nj=2\n[t]\nm=3\n");
    ini_.DeleteIniFileKey("s", "k");
    EXPECT_EQ(Read(Config("a.ini")), "[s]\nj=2\n[t]\nm=3\n");
    // With this flag set the key no longer matters: "nothing" does not exist, and the whole
    // section goes.
    ini_.SetResultInfo().IsDelSession = true;
    ini_.DeleteIniFileKey("S", "nothing");
    EXPECT_EQ(Read(Config("a.ini")), "[t]\nm=3\n");
}

TEST_F(AnIniFile, ClearingTheNameAsksForAnotherFile) {
    IniFileName& f = ini_.IniFileFunction();
    f.ChooseFile = [] { return std::string("picked.ini"); };
    f.SetFileName("");
    EXPECT_EQ(f.FileName(), "picked.ini");
    f.ChooseFile = nullptr; // no one to ask: as if cancelled
    f.SetFileName("");
    EXPECT_EQ(f.FileName(), "");
}

} // namespace
} // namespace scribo
