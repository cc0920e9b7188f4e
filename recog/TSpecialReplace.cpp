#include "recog/TSpecialReplace.h"

#include "platform/Gbk.h"

namespace scribo {

TSpecialReplace::TSpecialReplace() { pairs_.emplace_back(platform::Utf8ToGbk("耒"), platform::Utf8ToGbk("来")); }

void TSpecialReplace::Fix(std::string& Candidates) {
    if (Candidates.size() < 4) return;
    // Each pair sees the string as the pairs before it left it.
    for (const auto& [first, second] : pairs_) {
        if (Candidates.compare(0, 2, first) == 0 && Candidates.compare(2, 2, second) == 0) {
            Candidates.replace(0, 2, second);
            Candidates.replace(2, 2, first);
        }
    }
}

} // namespace scribo
