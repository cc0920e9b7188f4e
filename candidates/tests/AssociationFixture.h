#pragma once

#include "platform/Gbk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace scribo::testing {

inline std::string G(const std::string& utf8) { return platform::Utf8ToGbk(utf8); }
inline std::string U(const std::string& gbk) { return platform::GbkToUtf8(gbk); }

// A program folder of its own holding small association files, written from UTF-8 text (as GBK)
// or raw bytes, removed at the end.
class AssociationFolder {
public:
    AssociationFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("scribo-assoc-" + std::to_string(getpid()) + "-" + test->test_suite_name() + "-" + test->name());
        std::filesystem::create_directories(path_);
    }
    ~AssociationFolder() { std::filesystem::remove_all(path_); }

    void WriteBytes(const std::string& name, const std::string& bytes) const {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }
    void Write(const std::string& name, const std::string& utf8) const { WriteBytes(name, G(utf8)); }
    std::string Folder() const { return path_.string() + "/"; }

private:
    std::filesystem::path path_;
};

} // namespace scribo::testing
