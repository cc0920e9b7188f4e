#include "platform/Gbk.h"

#include <cerrno>
#include <iconv.h>

namespace scribo::platform {

std::size_t CharLength(std::string_view text, std::size_t i) {
    return (IsLeadByte(text[i]) && i + 1 < text.size()) ? 2 : 1;
}

std::size_t CharCount(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); i += CharLength(text, i)) ++n;
    return n;
}

namespace {

// One conversion with iconv; an input sequence iconv cannot take is replaced and skipped.
// skipBytes tells how far to step over a bad sequence in the source encoding.
std::string Convert(std::string_view in, const char* to, const char* from, std::string_view replacement,
                    std::size_t (*skipBytes)(std::string_view rest)) {
    std::string out;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return out;
    out.reserve(in.size() * 2);
    char buffer[256];
    const char* src = in.data();
    std::size_t left = in.size();
    while (left > 0) {
        char* dst = buffer;
        std::size_t room = sizeof buffer;
        std::size_t rc = iconv(cd, const_cast<char**>(&src), &left, &dst, &room);
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // EILSEQ, or EINVAL for a truncated sequence at the end.
            std::size_t skip = std::min(left, skipBytes(std::string_view(src, left)));
            src += skip;
            left -= skip;
            out += replacement;
        }
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    iconv_close(cd);
    return out;
}

std::size_t SkipGbk(std::string_view rest) { return CharLength(rest, 0); }

std::size_t SkipUtf8(std::string_view rest) {
    // Step over a lead byte and its continuation bytes, at least one byte.
    std::size_t n = 1;
    while (n < rest.size() && (static_cast<unsigned char>(rest[n]) & 0xC0) == 0x80) ++n;
    return n;
}

} // namespace

std::string GbkToUtf8(std::string_view gbk) { return Convert(gbk, "UTF-8", "GBK", "\xEF\xBF\xBD", SkipGbk); }

std::string Utf8ToGbk(std::string_view utf8) { return Convert(utf8, "GBK", "UTF-8", "?", SkipUtf8); }

} // namespace scribo::platform
