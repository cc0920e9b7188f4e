#include "parlanto/PinyinKeyMap.h"

#include "platform/RegularFile.h"

namespace scribo {

void PinyinKeyMap::LoadBytes(std::string_view bytes) {
    map_.clear();
    auto u16 = [&](std::size_t at) {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                          (static_cast<unsigned char>(bytes[at + 1]) << 8));
    };
    for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) map_[u16(at)] = u16(at + 2);
}

bool PinyinKeyMap::LoadFile(const std::string& path) {
    // 65,536 pairs of 16-bit codes at the most; a FIFO or a device must not hang or fill the program.
    constexpr std::size_t kMaxBytes = 4 << 16;
    const platform::FileRead file = platform::ReadRegularFile(path, kMaxBytes);
    if (!file) return false;
    LoadBytes(*file.contents);
    return true;
}

std::optional<std::uint16_t> PinyinKeyMap::Find(std::uint16_t keys) const {
    auto it = map_.find(keys);
    if (it == map_.end()) return std::nullopt;
    return it->second;
}

} // namespace scribo
