/*
 * Reads, writes and deletes single typed values in an ini file. Execute picks the operation from
 * function_; each one loads the whole file as an IniText, and changes go back through Store, which
 * replaces the file atomically. ReadTogether and WriteTogether hold one loaded copy in reading_ or
 * pending_, so that a group of calls shares one load and, for writes, one store. Values pass
 * through ReadAs, which turns bad text into a zero value, or WriteAs, which refuses it with
 * IniFileError.
 */
#include "settings/TAnIniFile.h"

#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"
#include "platform/UserFolders.h"
#include "settings/IniFileError.h"
#include "settings/SettingText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>

namespace scribo {

namespace {
// Values of the date and time types are kept as ISO text; a missing or unreadable one reads as
// the zero of the calendar the files have always counted from.
constexpr const char* kZeroDate = "1899-12-30";
constexpr const char* kZeroTime = "00:00:00";

// The defaults equal kZeroDate and kZeroTime, so fields that a scan does not set keep the zero
// date or midnight.
struct DateTime {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
};

bool ValidDate(const DateTime& d) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
    const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    // February gains its day only in leap years: 2000-02-29 passes, 1900-02-29 does not.
    return d.day <= kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
}

bool ValidTime(const DateTime& t) {
    return t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second < 60;
}

// Whole-text scans: trailing characters make the value unreadable.
bool ScanDate(const std::string& text, DateTime& d) {
    int used = 0;
    // %n stores how many characters were consumed and is not counted in the 3. Short fields pass,
    // so "2024-1-5" is later written as "2024-01-05"; "2024-01-123" stops after 10 of 11
    // characters and fails. The fields of d may have changed even on failure, so callers use them
    // only after true.
    return std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &d.year, &d.month, &d.day, &used) == 3 &&
           static_cast<std::size_t>(used) == text.size() && ValidDate(d);
}

bool ScanTime(const std::string& text, DateTime& t) {
    int used = 0;
    return std::sscanf(text.c_str(), "%2d:%2d:%2d%n", &t.hour, &t.minute, &t.second, &used) == 3 &&
           static_cast<std::size_t>(used) == text.size() && ValidTime(t);
}

bool ScanDateTime(const std::string& text, DateTime& dt) {
    const std::size_t space = text.find(' ');
    // A date alone is a full value here: "2024-01-05" reads as "2024-01-05 00:00:00".
    if (space == std::string::npos) return ScanDate(text, dt);
    return ScanDate(text.substr(0, space), dt) && ScanTime(text.substr(space + 1), dt);
}

std::string DateText(const DateTime& d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

std::string TimeText(const DateTime& t) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return text;
}

std::optional<double> TextToFloat(const std::string& text) {
    double value = 0;
    // from_chars ignores the locale, so the decimal sign is a point on every system. Blanks around
    // the number or a leading plus make it unreadable.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string FloatText(double value) {
    char text[32];
    // Without a precision, to_chars gives the shortest text that reads back as the same double,
    // such as "0.1" for "0.10"; 32 characters are enough for it.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::optional<bool> TextToBool(const std::string& text) {
    std::string upper = text;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    if (upper == "TRUE") return true;
    if (upper == "FALSE") return false;
    // Numbers count as flags too: "2" gives TRUE, "$0" gives FALSE.
    if (const auto number = TextToInteger(text)) return *number != 0;
    return std::nullopt;
}

const char* BoolText(bool value) { return value ? "TRUE" : "FALSE"; }

// The value read as its type, back in the type's text form.
std::string ReadAs(TAnIniSessionType type, const std::optional<std::string>& raw) {
    // A missing key becomes empty text, which no type but the string can read, so it ends in the
    // same zero value as bad text: "0", "FALSE" or the zero date. Readable text is normalised, for
    // example "$1F" to "31" as an integer.
    const std::string text = raw.value_or("");
    DateTime dt;
    switch (type) {
    case TAnIniSessionType::An_String: return text;
    case TAnIniSessionType::An_Integer: return std::to_string(TextToInteger(text).value_or(0));
    case TAnIniSessionType::An_Float: return FloatText(TextToFloat(text).value_or(0.0));
    case TAnIniSessionType::An_Date: return ScanDate(text, dt) ? DateText(dt) : kZeroDate;
    case TAnIniSessionType::An_DateTime:
        return ScanDateTime(text, dt) ? DateText(dt) + " " + TimeText(dt) : std::string(kZeroDate) + " " + kZeroTime;
    case TAnIniSessionType::An_Time: return ScanTime(text, dt) ? TimeText(dt) : kZeroTime;
    case TAnIniSessionType::An_Bool: return BoolText(TextToBool(text).value_or(false));
    }
    return text;
}

// Since this never returns, the cases in WriteAs that end with it need no break and cannot fall
// into the next one.
[[noreturn]] void NotA(const std::string& value, const char* kind) {
    throw IniFileError("\"" + value + "\" 不是有效的" + kind + "，写入失败！");
}

// The value to write, checked against its type and put in the type's text form.
std::string WriteAs(TAnIniSessionType type, const std::string& value) {
    DateTime dt;
    switch (type) {
    case TAnIniSessionType::An_String: return value;
    case TAnIniSessionType::An_Integer:
        if (const auto number = TextToInteger(value)) return std::to_string(*number);
        NotA(value, "整数");
    case TAnIniSessionType::An_Float:
        if (const auto number = TextToFloat(value)) return FloatText(*number);
        NotA(value, "数值");
    case TAnIniSessionType::An_Date:
        if (ScanDate(value, dt)) return DateText(dt);
        NotA(value, "日期");
    case TAnIniSessionType::An_DateTime:
        if (ScanDateTime(value, dt)) return DateText(dt) + " " + TimeText(dt);
        NotA(value, "日期时间");
    case TAnIniSessionType::An_Time:
        if (ScanTime(value, dt)) return TimeText(dt);
        NotA(value, "时间");
    case TAnIniSessionType::An_Bool:
        if (const auto flag = TextToBool(value)) return BoolText(*flag);
        NotA(value, "布尔值");
    }
    return value;
}

// A line break or a bracket in a name, or a line break in a value, would write lines of its own
// into the file.
void CheckWritable(const std::string& section, const std::string& key, const std::string& value) {
    // A key must also be non-empty and free of '='. A value may contain '=' or ']', as only line
    // breaks are refused there.
    const auto hasBreak = [](const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; };
    if (hasBreak(section) || section.find(']') != std::string::npos || hasBreak(key) ||
        key.find('=') != std::string::npos || key.empty() || hasBreak(value)) {
        throw IniFileError("小节[" + section + "]或键 " + key + " 含有不能写入 ini 文件的字符，写入失败！");
    }
}

// The settings file is the user's to edit, so it may be anything: the message says which file and
// what is wrong with it (no permission is not "no file").
std::string ReadWhole(const std::string& path) {
    platform::FileRead file = platform::ReadRegularFile(path, platform::kMaxIniBytes);
    if (!file) throw IniFileError(path + "：" + file.problem + "，读取失败！");
    return std::move(*file.contents);
}

[[noreturn]] void NoFile() { throw IniFileError("找不到路径,或 ini 文件不存在！"); }
} // namespace

// An empty name asks ChooseFile only when a name was set before; on an object without a name it
// stays empty and nothing is asked. Without a ChooseFile handler the name is cleared.
void IniFileName::SetFileName(const std::string& name) {
    if (name.empty() && !fileName_.empty()) {
        fileName_ = ChooseFile ? ChooseFile() : std::string();
        return;
    }
    fileName_ = name;
}

std::optional<std::string> TAnIniFile::ExistingPath() const {
    const std::string& name = function_.FileName();
    if (name.empty()) return std::nullopt;
    if (name.front() == '/') {
        // With the error code, a failed check counts as "no such file" instead of throwing a
        // filesystem exception.
        std::error_code ec;
        return std::filesystem::is_regular_file(name, ec) ? std::optional<std::string>(name) : std::nullopt;
    }
    return platform::FindUserFile(name);
}

std::string TAnIniFile::WritePath() const {
    const std::string& name = function_.FileName();
    if (name.empty()) return {};
    // A relative name is always written under ConfigFolder, while ExistingPath takes whatever path
    // FindUserFile gives for it.
    return name.front() == '/' ? name : platform::ConfigFolder() + name;
}

void TAnIniFile::Execute() {
    const IniFileName& f = function_;
    switch (f.OperaType()) {
    case TAnIniOperaType::anReadIniFile:
        // OutResult is assigned only after a successful read; a write, a delete or an exception
        // leaves the earlier result in place.
        result_.OutResult = ReadIniFile(f.SessionStr(), f.IdentStr(), f.SessionType());
        break;
    case TAnIniOperaType::anWriteIniFile:
        WriteIniFile(f.SessionStr(), f.IdentStr(), f.SessionType(), f.ValueStr());
        break;
    case TAnIniOperaType::anDelIniFile: DeleteIniFileKey(f.SessionStr(), f.IdentStr()); break;
    }
}

std::string TAnIniFile::ReadIniFile(const std::string& section, const std::string& key, TAnIniSessionType type) {
    const std::string& name = function_.FileName();
    // Without a file name the result is empty text for every type, not the type's zero value. A
    // missing file or section throws, while a missing key does not.
    if (name.empty()) return {};
    std::optional<platform::IniText> once;
    // The optional once keeps a freshly loaded text alive for the reference. pending_ is not
    // consulted, so a read inside WriteTogether sees the file as last stored, without the writes
    // still waiting.
    const platform::IniText& ini = reading_ ? *reading_ : once.emplace(LoadForReading());
    if (!ini.HasSection(section)) throw IniFileError(name + " 中小节[" + section + "]内容不存在，读取失败！");
    return ReadAs(type, ini.Value(section, key));
}

void TAnIniFile::WriteIniFile(const std::string& section, const std::string& key, TAnIniSessionType type,
                              const std::string& value) {
    if (function_.FileName().empty()) throw IniFileError("文件名不能为空,写入失败！");
    CheckWritable(section, key, value);
    // Both checks run before anything is loaded or changed, so a refused value leaves the file and
    // pending_ as they were.
    const std::string text = WriteAs(type, value);
    if (pending_) {
        pending_->SetValue(section, key, text);
        return;
    }
    platform::IniText ini = LoadForWriting();
    ini.SetValue(section, key, text);
    Store(ini);
}

void TAnIniFile::DeleteIniFileKey(const std::string& section, const std::string& key) {
    const std::string& name = function_.FileName();
    if (name.empty()) return;
    // LoadForWriting would answer a missing file with an empty text, and the user would be told of
    // a missing section instead. Inside WriteTogether the text in memory counts, whether or not a
    // file exists.
    if (!pending_ && !ExistingPath()) NoFile();
    platform::IniText ini = pending_ ? *pending_ : LoadForWriting();
    if (!ini.HasSection(section)) throw IniFileError(name + " 中小节[" + section + "]内容不存在，删除失败！");
    ini.DeleteKey(section, key);
    // With IsDelSession set, the whole section goes, including its other keys.
    if (result_.IsDelSession) ini.EraseSection(section);
    if (pending_) {
        *pending_ = std::move(ini);
        return;
    }
    Store(ini);
}

void TAnIniFile::WriteTogether(const std::function<void()>& writes) {
    // While pending_ is set, WriteIniFile and DeleteIniFileKey change only this copy. Three writes
    // thus cost one load and one store, and if any of them throws, none reaches the file. Calls do
    // not nest: there is one pending_, filled at the start and cleared at the end.
    pending_ = LoadForWriting();
    try {
        writes();
    } catch (...) {
        pending_.reset();
        throw;
    }
    const platform::IniText ini = std::move(*pending_);
    // Cleared before Store, so that a failing store leaves no old batch behind to swallow later
    // writes.
    pending_.reset();
    Store(ini);
}

void TAnIniFile::ReadTogether(const std::function<void()>& reads) {
    // Reads in the group all see this one state of the file, even if it is changed meanwhile. The
    // copy is dropped on both ways out, or later single reads would keep getting old values.
    reading_ = LoadForReading();
    try {
        reads();
    } catch (...) {
        reading_.reset();
        throw;
    }
    reading_.reset();
}

platform::IniText TAnIniFile::LoadForReading() const {
    const auto path = ExistingPath();
    if (!path) {
        // Something that is no file (a folder, a FIFO, a device) stands where the file should be.
        bool missing = true;
        const std::string here = WritePath();
        const auto problem = platform::RegularFileProblem(here, platform::kMaxIniBytes, &missing);
        if (problem && !missing) throw IniFileError(here + "：" + *problem + "，读取失败！");
        NoFile();
    }
    return platform::IniText::Parse(ReadWhole(*path));
}

platform::IniText TAnIniFile::LoadForWriting() const {
    const auto path = ExistingPath();
    // A missing file starts as an empty text, so the first write creates it. A file that exists
    // but cannot be read throws in ReadWhole, which keeps it from being replaced by one holding
    // only the new value.
    return path ? platform::IniText::Parse(ReadWhole(*path)) : platform::IniText();
}

void TAnIniFile::Store(const platform::IniText& ini) const {
    // WriteTogether gets here without passing WriteIniFile's own check when its callback writes
    // nothing.
    if (function_.FileName().empty()) throw IniFileError("文件名不能为空,写入失败！");
    const std::string path = WritePath();
    std::string error;
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    // The folder comes first, as the file cannot be created without it; if that fails, no write is
    // tried and error holds the folder's reason.
    if (!platform::EnsureFolder(folder, &error) || !platform::WriteFileAtomically(path, ini.Serialize(), &error)) {
        throw IniFileError("无法写入 " + function_.FileName() + "：" + error);
    }
}

} // namespace scribo
