#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace scribo::fuzz {

// A private folder for the files a parser reads by name, made once per fuzzing process.
inline const std::string& ScratchFolder() {
    static const std::string folder = [] {
        const auto path = std::filesystem::temp_directory_path() / ("scribo-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path.string() + "/";
    }();
    return folder;
}

inline void WriteScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    std::ofstream(ScratchFolder() + name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Reads the input front to back; past its end every read gives zero.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return pos_ >= size_; }
    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    int Int16() { return static_cast<std::int16_t>(Byte() | (Byte() << 8)); }
    int UInt16() { return Byte() | (Byte() << 8); }
    std::string_view Take(std::size_t n) {
        n = std::min(n, size_ - std::min(pos_, size_));
        std::string_view s(reinterpret_cast<const char*>(data_) + pos_, n);
        pos_ += n;
        return s;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

} // namespace scribo::fuzz
