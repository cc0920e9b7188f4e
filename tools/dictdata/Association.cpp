/*
 * Turns a list of word frequencies into two GBK texts that tell, for each key character, which
 * characters follow it and which words start with it. Words are filtered and merged once per
 * script, then spread over key entries, and the entries of both scripts are ordered by weight and
 * written out. Entries point at words and the order points at entries, so the word vectors and key
 * maps must stay unchanged until the text is built.
 */
#include "tools/dictdata/Association.h"

#include "tools/dictdata/GbkCharset.h"
#include "tools/dictdata/TraditionalConverter.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace scribo::dictdata {

namespace {

struct Word {
    std::u32string text;
    double frequency = 0;
};

// The encodings dereferenced without a test further down rely on this filter: each character that
// gets through has a GBK code.
bool Usable(std::u32string_view word) {
    if (word.size() < 2) return false;
    const auto& charset = GbkCharset::Instance();
    return std::all_of(word.begin(), word.end(), [&](char32_t c) { return IsHan(c) && charset.CodeOf(c); });
}

// The usable words in one script, most frequent first; ties in code order so that the files do
// not depend on hashing.
std::vector<Word> CollectWords(const std::vector<WordFrequency>& words, const TraditionalConverter* converter) {
    std::unordered_map<std::u32string, double> merged;
    for (const auto& w : words) {
        if (w.IsPersonName()) continue;
        const std::u32string text = converter ? converter->Convert(w.word) : w.word;
        if (!Usable(text)) continue;
        auto& frequency = merged[text];
        // Different words can convert to the same text. The larger frequency is kept, not the sum:
        // 3 and 5 give 5.
        frequency = std::max(frequency, static_cast<double>(w.frequency));
    }
    std::vector<Word> out;
    out.reserve(merged.size());
    for (auto& [text, frequency] : merged) out.push_back({text, frequency});
    std::sort(out.begin(), out.end(), [](const Word& a, const Word& b) {
        return a.frequency != b.frequency ? a.frequency > b.frequency : a.text < b.text;
    });
    return out;
}

struct KeyEntry {
    double weight = 0; // how often the key occurs in the words
    std::map<char32_t, double> followers;
    std::vector<const Word*> phrases;
};

std::vector<char32_t> TopFollowers(const KeyEntry& entry, int limit) {
    std::vector<std::pair<char32_t, double>> ranked(entry.followers.begin(), entry.followers.end());
    // The map yields followers in code order and the sort is stable, so equal weights stay in code
    // order and the output is reproducible.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<char32_t> out;
    for (const auto& [c, weight] : ranked) {
        if (static_cast<int>(out.size()) == limit) break;
        out.push_back(c);
    }
    return out;
}

std::string Line(char32_t key, const std::string& content) {
    const auto& charset = GbkCharset::Instance();
    return GbkBytes(*charset.CodeOf(key)) + ' ' + content + "\r\n";
}

using KeyMap = std::map<char32_t, KeyEntry>;

void AddKeys(KeyMap& keys, const std::vector<Word>& words, const AssociationLimits& limits) {
    for (const auto& word : words) {
        // Each character but the last is a key for its successor. A word ABC with frequency 10
        // adds 10 to the weights of A and B, to B as follower of A and to C as follower of B; C
        // gains nothing.
        for (std::size_t i = 0; i + 1 < word.text.size(); ++i) {
            auto& entry = keys[word.text[i]];
            entry.weight += word.frequency;
            entry.followers[word.text[i + 1]] += word.frequency;
        }
        if (static_cast<int>(word.text.size()) <= limits.phraseChars) {
            auto& entry = keys[word.text[0]];
            // Words arrive most frequent first, so the limit keeps the most frequent phrases of
            // the key.
            if (static_cast<int>(entry.phrases.size()) < limits.phrases) entry.phrases.push_back(&word);
        }
    }
}

} // namespace

AssociationFiles BuildAssociationFiles(const std::vector<WordFrequency>& words, const TraditionalConverter& converter,
                                       const AssociationLimits& limits) {
    const auto simplifiedWords = CollectWords(words, nullptr);
    const auto traditionalWords = CollectWords(words, &converter);
    KeyMap simplified, traditional;
    AddKeys(simplified, simplifiedWords, limits);
    AddKeys(traditional, traditionalWords, limits);

    // A character that both scripts share keeps its simplified words; only the first line of a
    // key counts, and the traditional forms get lines of their own.
    std::vector<std::pair<char32_t, const KeyEntry*>> order;
    for (const auto& [key, entry] : simplified) order.emplace_back(key, &entry);
    for (const auto& [key, entry] : traditional)
        if (!simplified.count(key)) order.emplace_back(key, &entry);
    // Keys of equal weight keep the order above: simplified ones first, each script in code order.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.second->weight > b.second->weight; });

    const auto& charset = GbkCharset::Instance();
    AssociationFiles files;
    for (const auto& [key, entry] : order) {
        const auto followers = TopFollowers(*entry, limits.followers);
        // An entry is created together with a follower, so this is empty only when the limit is 0.
        if (followers.empty()) continue;
        files.cizu += Line(key, *charset.EncodeDoubleByte(std::u32string(followers.begin(), followers.end())));
        // A key may occur only inside words, or start only words that are too long; it then has a
        // cizu line but no phrase line.
        if (entry->phrases.empty()) continue;
        std::string content;
        for (const Word* phrase : entry->phrases) content += *charset.EncodeDoubleByte(phrase->text) + ' ';
        files.phrase += Line(key, content);
    }
    return files;
}

} // namespace scribo::dictdata
