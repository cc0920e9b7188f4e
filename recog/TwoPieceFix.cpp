#include "recog/TwoPieceFix.h"

#include "platform/Gbk.h"

namespace scribo {

namespace {

// 1-based byte position of what in text, 0 when absent.
std::size_t Pos(const std::string& what, const std::string& text) {
    const auto at = text.find(what);
    return at == std::string::npos ? 0 : at + 1;
}

// The candidate is among the first two: a position sum from 1 to 4.
bool AmongFirstTwo(std::size_t positionSum) { return positionSum >= 1 && positionSum <= 4; }

} // namespace

void ApplyTwoPieceFix(std::vector<std::string>& Results) {
    if (Results.size() < 2) return;
    static const std::string lai = platform::Utf8ToGbk("睐");
    static const std::string chang = platform::Utf8ToGbk("厂");
    static const std::string le = platform::Utf8ToGbk("了");
    static const std::string ba = platform::Utf8ToGbk("八");
    std::string& previous = Results[Results.size() - 2];
    const std::string& last = Results.back();
    if (AmongFirstTwo(Pos(lai, previous) + Pos(chang, previous)) && AmongFirstTwo(Pos(lai, last) + Pos(le, last))) {
        Results.pop_back();
        Results.back() = ba;
    }
}

} // namespace scribo
