/*
 * Filters the candidate string against a radical table that the constructor converts once from
 * UTF-8 to GBK, so that Fix compares raw byte pairs.
 */
#include "recog/TDeleteBuShou.h"

#include "platform/Gbk.h"

#include <algorithm>
#include <string_view>

namespace scribo {

namespace {

constexpr std::string_view kRadicals =
    "疒阝肀匚纟艹虍亠廾忄彐冂亻尢宀刂灬丶扌冫攵丨礻夂饣丿屮辶冖彡钅犭囗勹卩廴衤丬凵氵讠彳";

} // namespace

TDeleteBuShou::TDeleteBuShou() {
    const std::string gbk = platform::Utf8ToGbk(kRadicals);
    for (std::size_t i = 0; i + 1 < gbk.size(); i += 2) radicals_.push_back(gbk.substr(i, 2));
}

void TDeleteBuShou::Fix(std::string& Candidates) {
    for (std::size_t i = 0; i + 1 < Candidates.size(); i += 2) {
        const std::string_view unit(Candidates.data() + i, 2);
        if (std::find(radicals_.begin(), radicals_.end(), unit) != radicals_.end()) {
            Candidates[i] = ' ';
            Candidates[i + 1] = ' ';
        }
    }
    // Erasing only after the walk keeps the two-byte steps aligned; spaces already in the string
    // go too.
    std::erase(Candidates, ' ');
}

} // namespace scribo
