#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace scribo {

// The double-pinyin key table of "mszr.dat": key pair (first key in the low byte) -> the two
// bytes that begin the syllable's symbol string (first byte in the low byte).
class PinyinKeyMap {
public:
    // Records of 4 bytes; a later record for the same keys wins; a short tail is ignored.
    void LoadBytes(std::string_view bytes);
    // False when the file cannot be read.
    bool LoadFile(const std::string& path);

    std::optional<std::uint16_t> Find(std::uint16_t keys) const;
    std::size_t Size() const { return map_.size(); }

private:
    std::map<std::uint16_t, std::uint16_t> map_;
};

} // namespace scribo
