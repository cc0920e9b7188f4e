/*
 * Checks association files line by line and returns the first problem as text, or nothing when the
 * file passes. One shared walk over the file tests line ends and repeated keys and hands each
 * line, without its CR LF, to the check for that kind of file. Both line checks test the key
 * first, and their later steps rely on the minimum length this establishes.
 */
#include "tools/dictdata/AssociationCheck.h"

#include "tools/dictdata/GbkCharset.h"

#include <set>
#include <vector>

namespace scribo::dictdata {

namespace {

// Two key bytes and one space come before the content.
constexpr std::size_t kContentStart = 3;

bool IsDoubleByteChar(std::string_view text, std::size_t i) {
    if (i + 1 >= text.size()) return false;
    // char may be signed, so bytes from 0x80 up are made unsigned before they are combined into a
    // code.
    const auto code = GbkCodeOf(static_cast<unsigned char>(text[i]), static_cast<unsigned char>(text[i + 1]));
    return GbkCharset::Instance().UnicodeOf(code).has_value();
}

std::optional<std::string> KeyProblem(std::string_view line) {
    // At least 5 bytes: 3 before the content and one double-byte character. This also keeps the
    // content non-empty, which the phrase check needs when it looks at the last byte.
    if (line.size() < kContentStart + 2) return "line shorter than key, separator and one character";
    if (!IsDoubleByteChar(line, 0)) return "key is not a double-byte GBK character";
    if (line[2] != ' ') return "separator after the key is not a space";
    return std::nullopt;
}

// Counts the characters of a run of double-byte text, or nothing when it holds anything else.
std::optional<int> DoubleByteCount(std::string_view text) {
    int count = 0;
    // A run of odd length fails at its last byte, which has no partner. Empty text counts as 0.
    for (std::size_t i = 0; i < text.size(); i += 2, ++count)
        if (!IsDoubleByteChar(text, i)) return std::nullopt;
    return count;
}

template <typename LineCheck> std::optional<std::string> FileProblem(std::string_view file, LineCheck check) {
    std::set<std::string> keys;
    std::size_t pos = 0;
    int number = 0;
    while (pos < file.size()) {
        ++number;
        // The second byte of a GBK character is 0x40 or higher, so a line feed found here is never
        // half of a character.
        const auto end = file.find('\n', pos);
        if (end == std::string_view::npos) return "line " + std::to_string(number) + ": no line end";
        std::string_view line = file.substr(pos, end - pos);
        pos = end + 1;
        if (line.empty() || line.back() != '\r') return "line " + std::to_string(number) + ": line end is not CR LF";
        line.remove_suffix(1);
        if (auto problem = check(line)) return "line " + std::to_string(number) + ": " + *problem;
        // The set holds the two raw key bytes. The check has passed by now, so the line is long
        // enough for them.
        if (!keys.insert(std::string(line.substr(0, 2))).second)
            return "line " + std::to_string(number) + ": key already has a line";
    }
    if (number == 0) return "file is empty";
    return std::nullopt;
}

} // namespace

std::optional<std::string> CizuLineProblem(std::string_view line, const AssociationLimits& limits) {
    if (auto problem = KeyProblem(line)) return problem;
    const auto count = DoubleByteCount(line.substr(kContentStart));
    if (!count) return "content holds something other than double-byte GBK characters";
    if (*count > limits.followers) return "more associated characters than the window shows";
    return std::nullopt;
}

std::optional<std::string> PhraseLineProblem(std::string_view line, const AssociationLimits& limits) {
    if (auto problem = KeyProblem(line)) return problem;
    const std::string_view content = line.substr(kContentStart);
    // The closing space also guarantees that the search in the loop below finds a space for each
    // phrase, so pos moves forward and ends exactly at the end of the content.
    if (content.back() != ' ') return "last phrase is not ended by a space";
    int phrases = 0;
    std::size_t pos = 0;
    while (pos < content.size()) {
        const auto space = content.find(' ', pos);
        const std::string_view phrase = content.substr(pos, space - pos);
        pos = space + 1;
        // An extra space straight after the separator is caught here too, as an empty first
        // phrase.
        if (phrase.empty()) return "two spaces in a row";
        const auto count = DoubleByteCount(phrase);
        if (!count) return "phrase holds something other than double-byte GBK characters";
        if (*count < 2 || *count > limits.phraseChars) return "phrase length out of range";
        // Both sides are raw GBK bytes, and the length test above has made sure that the phrase
        // holds at least two characters.
        if (phrase.substr(0, 2) != line.substr(0, 2)) return "phrase does not start with the key";
        ++phrases;
    }
    if (phrases > limits.phrases) return "more phrases than the list answers";
    return std::nullopt;
}

std::optional<std::string> CizuFileProblem(std::string_view file, const AssociationLimits& limits) {
    return FileProblem(file, [&](std::string_view line) { return CizuLineProblem(line, limits); });
}

std::optional<std::string> PhraseFileProblem(std::string_view file, const AssociationLimits& limits) {
    return FileProblem(file, [&](std::string_view line) { return PhraseLineProblem(line, limits); });
}

} // namespace scribo::dictdata
