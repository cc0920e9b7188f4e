// slib.so: the speech library of our voice libraries. Speech comes from espeak-ng reading
// Mandarin with pinyin for Latin letters; the voice library file names the espeak-ng voice and
// holds the syllable table behind the two-byte syllable codes of symbol strings.
//
// Symbol strings are space-separated symbols; a symbol is a syllable, spelled in pinyin letters
// or as its two-byte code, followed by a tone digit 1..5 (5: neutral tone).
#include "parlanto/slib/SpeechLibraryApi.h"

#include "parlanto/PinyinRules.h"
#include "parlanto/slib/EspeakVoice.h"
#include "parlanto/slib/VoiceBody.h"
#include "platform/Gbk.h"
#include "platform/RegularFile.h"

#include <QMessageBox>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Library {
    scribo::EspeakVoice voice;
    std::vector<std::string> syllables;
    std::string voiceName;
    std::string path;
    int sampleRate = 0;
    std::size_t maxBytes = 0;
    bool ready = false;
};

Library g_lib;

// Names spoken for keys that have no sound of their own.
struct KeyName {
    int code;
    const char* name;
};
constexpr KeyName kKeyNames[] = {
    {8, "退格"},     {9, "制表"},    {13, "回车"},   {27, "取消"},      {32, "空格"},   {33, "感叹号"},
    {34, "引号"},    {35, "井号"},   {36, "美元"},   {37, "百分号"},    {38, "和号"},   {39, "单引号"},
    {40, "左括号"},  {41, "右括号"}, {42, "星号"},   {43, "加号"},      {44, "逗号"},   {45, "减号"},
    {46, "点"},      {47, "斜杠"},   {58, "冒号"},   {59, "分号"},      {60, "小于"},   {61, "等于"},
    {62, "大于"},    {63, "问号"},   {64, "艾特"},   {91, "左方括号"},  {92, "反斜杠"}, {93, "右方括号"},
    {94, "脱字符"},  {95, "下划线"}, {96, "反引号"}, {123, "左花括号"}, {124, "竖线"},  {125, "右花括号"},
    {126, "波浪号"},
};

// Full-width punctuation that Chinese text carries, spoken by name when typed.
constexpr std::pair<const char*, const char*> kPunctuationNames[] = {
    {"，", "逗号"},   {"。", "句号"},     {"、", "顿号"},     {"；", "分号"},  {"：", "冒号"},
    {"？", "问号"},   {"！", "感叹号"},   {"“", "左引号"},    {"”", "右引号"}, {"（", "左括号"},
    {"）", "右括号"}, {"《", "左书名号"}, {"》", "右书名号"}, {"…", "省略号"}, {"—", "破折号"},
};

int Deliver(const std::vector<std::uint8_t>& sound, unsigned char* buffer) {
    if (sound.empty() || buffer == nullptr) return 0;
    std::memcpy(buffer, sound.data(), sound.size());
    return static_cast<int>(sound.size());
}

// The pinyin text of one symbol ("xi1"), or empty when the symbol is not one this voice knows.
std::string SymbolPinyin(const std::string& symbol) {
    if (symbol.size() < 2) return {};
    const char tone = symbol.back();
    if (tone < '1' || tone > '5') return {};
    std::string syllable = symbol.substr(0, symbol.size() - 1);
    if (syllable.size() == 2) {
        if (auto index = scribo::SyllableIndex(static_cast<unsigned char>(syllable[0]),
                                               static_cast<unsigned char>(syllable[1]))) {
            if (*index >= g_lib.syllables.size()) return {};
            syllable = g_lib.syllables[*index];
        }
    }
    if (std::find(g_lib.syllables.begin(), g_lib.syllables.end(), syllable) == g_lib.syllables.end()) return {};
    return syllable + tone;
}

std::vector<std::string> SplitSymbols(const char* symbols) {
    std::istringstream in(symbols);
    std::vector<std::string> out;
    for (std::string s; in >> s;) out.push_back(s);
    return out;
}

// Opened as a regular file of voice-library size only: a FIFO or a device in the voice folder
// must neither hang the voice program nor fill its memory.
bool ReadBody(const std::string& path) {
    const scribo::platform::FileRead file = scribo::platform::ReadRegularFile(path, scribo::kMaxVoiceLibraryBytes);
    if (!file) return false;
    auto body = scribo::ParseVoiceBody(*file.contents);
    if (!body) return false;
    g_lib.voiceName = std::move(body->voiceName);
    g_lib.syllables = std::move(body->syllables);
    return true;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int SLInit(void*, const SLVoiceLibInfo* info) {
    if (info == nullptr || info->SampleRate <= 0 || g_lib.ready) return 0;
    g_lib.path = std::string(info->Folder) + info->FileName;
    g_lib.syllables.clear();
    if (!ReadBody(g_lib.path)) return 0;
    g_lib.sampleRate = info->SampleRate;
    g_lib.maxBytes = static_cast<std::size_t>(2 * info->SampleRate);
    g_lib.ready = g_lib.voice.Open(g_lib.voiceName, info->SampleRate);
    return g_lib.ready ? 1 : 0;
}

__attribute__((visibility("default"))) void SLExit() {
    if (g_lib.ready) g_lib.voice.Close();
    g_lib.ready = false;
}

__attribute__((visibility("default"))) int SLGetKBData(std::int32_t code, unsigned char* buffer) {
    if (!g_lib.ready) return 0;
    if (code == 0) {
        auto tone = scribo::WarningTone(g_lib.sampleRate);
        if (tone.size() > g_lib.maxBytes) tone.resize(g_lib.maxBytes);
        return Deliver(tone, buffer);
    }
    for (const auto& key : kKeyNames)
        if (key.code == code) return Deliver(g_lib.voice.Speak(key.name, g_lib.maxBytes), buffer);
    // Letters and digits: the voice reads letters by their names and digits as numbers.
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z'))
        return Deliver(g_lib.voice.Speak(std::string(1, static_cast<char>(code)), g_lib.maxBytes), buffer);
    return 0;
}

__attribute__((visibility("default"))) int SLGetChrData(const char* text, unsigned char* buffer) {
    if (!g_lib.ready || text == nullptr || *text == '\0') return 0;
    const std::string utf8 = scribo::platform::GbkToUtf8(text);
    // A byte sequence that is no GBK character has no sound; the caller may warn.
    if (utf8.find("\xEF\xBF\xBD") != std::string::npos) return 0;
    for (const auto& [mark, name] : kPunctuationNames)
        if (utf8 == mark) return Deliver(g_lib.voice.Speak(name, g_lib.maxBytes), buffer);
    return Deliver(g_lib.voice.Speak(utf8, g_lib.maxBytes), buffer);
}

__attribute__((visibility("default"))) int SLGetSymData(const char* symbols, unsigned char* buffer) {
    if (!g_lib.ready || symbols == nullptr) return 0;
    std::string pinyin;
    for (const auto& symbol : SplitSymbols(symbols)) {
        const std::string spelled = SymbolPinyin(symbol);
        if (spelled.empty()) return 0;
        pinyin += (pinyin.empty() ? "" : " ") + spelled;
    }
    if (pinyin.empty()) return 0;
    if (buffer == nullptr) return 1;
    return Deliver(g_lib.voice.Speak(pinyin, g_lib.maxBytes), buffer);
}

// Keys and characters are spoken directly; this library has no symbol spelling for them.
__attribute__((visibility("default"))) int SLKB2Sym(std::int32_t, char*) { return 0; }
__attribute__((visibility("default"))) int SLChr2Sym(const char*, char*) { return 0; }

__attribute__((visibility("default"))) void SLShowSettings() {
    QMessageBox::information(
        nullptr, QStringLiteral("语音库设置"),
        QStringLiteral("此语音库没有可调的设置。\n语音：%1").arg(QString::fromStdString(g_lib.voiceName)));
}

__attribute__((visibility("default"))) void SLShowAbout() {
    QMessageBox::about(
        nullptr, QStringLiteral("关于语音库"),
        QStringLiteral("Scribo 语音库\n以 espeak-ng 合成普通话。\n%1").arg(QString::fromStdString(g_lib.path)));
}

} // extern "C"
