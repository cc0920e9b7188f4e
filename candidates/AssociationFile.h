#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scribo {

// The association dictionaries are GBK text, one entry a line: a double-byte key character, one
// separator byte, then the content. Lines end in CR LF or LF.

// The key of every association line is one double-byte character.
inline constexpr std::size_t kAssociationKeySize = 2;
// Content starts after the key and its separator byte.
inline constexpr std::size_t kAssociationContentStart = 3;

// The lines of path that can be used, in file order. A line whose key is not a whole double-byte
// character, or whose content does not walk cleanly as GBK (control bytes, a lead byte without a
// valid trail byte, a lone lead byte at the end), is left out and logged: the reader must never
// hand half a character on. Throws EFileOpenError when the file cannot be read.
std::vector<std::string> LoadAssociationLines(const std::string& path);

// True when key is one double-byte character.
bool IsAssociationKey(std::string_view key);

// The first line whose key bytes equal key, or null.
const std::string* FindAssociationLine(const std::vector<std::string>& lines, std::string_view key);

} // namespace scribo
