// The association files as Scribo reads them at run time: "CiZu.dat" and "Phrase1.phr" through
// the one reader, then the searches for the key characters of the first lines and a few keys no
// file names (each search scans the whole file, so every line's key would cost the square of its
// length). What a search hands on is whole GBK text that starts with its key.
#include "candidates/TCizuSearch.h"
#include "candidates/TPhraseSearch.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Gbk.h"

#include <string>
#include <string_view>

using namespace scribo;

namespace {

bool WholeGbk(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (platform::IsLeadByte(static_cast<unsigned char>(text[i]))) {
            if (++i >= text.size()) return false;
        }
    }
    return true;
}

void SearchOnce(TCizuSearch& cizu, TPhraseSearch& phrases, const std::string& key) {
    std::string s = key;
    cizu.Search(s);
    if (!s.empty() && (!s.starts_with(key.substr(0, 2)) || !WholeGbk(s))) __builtin_trap();
    for (const std::string& phrase : phrases.Search(key))
        if (phrase.empty() || phrase.find(' ') != std::string::npos) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteScratchFile("CiZu.dat", data, size);
    fuzz::WriteScratchFile("Phrase1.phr", data, size);
    TCizuSearch cizu(fuzz::ScratchFolder());
    TPhraseSearch phrases(fuzz::ScratchFolder());
    if (!cizu.Problem().empty() || !phrases.Problem().empty()) __builtin_trap(); // a regular file reads
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    constexpr int kKeysSearched = 64;
    int searched = 0;
    for (std::size_t start = 0; start < file.size() && searched++ < kKeysSearched;) {
        const std::size_t end = std::min(file.find('\n', start), file.size());
        SearchOnce(cizu, phrases, std::string(file.substr(start, std::min<std::size_t>(2, end - start))));
        start = end + 1;
    }
    for (const char* key : {"", "a", "\xB0", "\xB0\xA1", "\xB0\xA1\xB0\xA1", "\xFF\xFF"})
        SearchOnce(cizu, phrases, key);
    return 0;
}
