#include "parlanto/PinyinKeyMap.h"

#include <fstream>
#include <sstream>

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
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    LoadBytes(bytes.str());
    return true;
}

std::optional<std::uint16_t> PinyinKeyMap::Find(std::uint16_t keys) const {
    auto it = map_.find(keys);
    if (it == map_.end()) return std::nullopt;
    return it->second;
}

} // namespace scribo
