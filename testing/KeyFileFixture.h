#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace scribo::testing {

// A private folder for data definition files written by a test; removed afterwards.
class KeyFileFolder {
public:
    KeyFileFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "scribo-keys-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~KeyFileFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

    // The folder with a trailing '/', as the program folder is given.
    std::string Folder() const { return path_.string() + "/"; }

    void Write(const std::string& name, std::string_view content) const {
        std::ofstream(path_ / name, std::ios::binary) << content;
    }

private:
    std::filesystem::path path_;
};

// Stores the numbers of a region line the way a section with a key character holds them.
inline std::string Scramble(std::string_view line, char key) {
    std::string out(line);
    for (char& c : out) {
        if (c != ' ') c = static_cast<char>(c ^ key);
    }
    return out;
}

} // namespace scribo::testing
