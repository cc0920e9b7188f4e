#pragma once

#include <string>
#include <vector>

namespace scribo {

// The character 八 written with its two strokes far apart is cut into two characters and read as
// 睐 (or 厂) and 了. When the last two results look like that, they become the one result "八".
// Candidate strings are GBK bytes.
void ApplyTwoPieceFix(std::vector<std::string>& Results);

} // namespace scribo
