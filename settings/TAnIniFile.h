#pragma once

#include "platform/IniText.h"

#include <functional>
#include <optional>
#include <string>

namespace scribo {

enum class TAnIniSessionType { An_String, An_Integer, An_Float, An_Date, An_DateTime, An_Time, An_Bool };
enum class TAnIniOperaType { anReadIniFile, anWriteIniFile, anDelIniFile };

// Which file, section and key the next Execute works on, and how.
class IniFileName {
public:
    // Relative to the user's configuration folder (an absolute path is taken as it is).
    const std::string& FileName() const { return fileName_; }
    // Clearing a set name asks ChooseFile for another (empty when there is none or it is
    // cancelled), so that a caller with a window can let the user pick the file.
    void SetFileName(const std::string& name);
    std::function<std::string()> ChooseFile;

    TAnIniSessionType SessionType() const { return sessionType_; }
    void SetSessionType(TAnIniSessionType type) { sessionType_ = type; }
    TAnIniOperaType OperaType() const { return operaType_; }
    void SetOperaType(TAnIniOperaType type) { operaType_ = type; }

    // Setting an empty text keeps the previous one.
    const std::string& SessionStr() const { return sessionStr_; }
    void SetSessionStr(const std::string& section) { KeepUnlessEmpty(sessionStr_, section); }
    const std::string& IdentStr() const { return identStr_; }
    void SetIdentStr(const std::string& key) { KeepUnlessEmpty(identStr_, key); }
    const std::string& ValueStr() const { return valueStr_; }
    void SetValueStr(const std::string& value) { KeepUnlessEmpty(valueStr_, value); }

private:
    static void KeepUnlessEmpty(std::string& field, const std::string& text) {
        if (!text.empty()) field = text;
    }

    std::string fileName_;
    TAnIniSessionType sessionType_ = TAnIniSessionType::An_String;
    TAnIniOperaType operaType_ = TAnIniOperaType::anReadIniFile;
    std::string sessionStr_;
    std::string identStr_;
    std::string valueStr_;
};

struct ResultInfo {
    std::string OutResult;     // the text of the last value read
    bool IsDelSession = false; // a delete erases the key's whole section as well
};

// Reads, writes or deletes one value of an INI file in the user's configuration folder per
// call. Reading falls back to the copy shipped in the program folder; writing always goes to the
// configuration folder, starting from whichever copy was found, through a temporary file and a
// rename, so every other line survives and a crash never leaves half a file. Failures raise
// IniFileError with the text to show.
class TAnIniFile {
public:
    virtual ~TAnIniFile() = default;

    IniFileName& IniFileFunction() { return function_; }
    const IniFileName& IniFileFunction() const { return function_; }
    ResultInfo& SetResultInfo() { return result_; }
    const ResultInfo& SetResultInfo() const { return result_; }

    // One operation on IniFileFunction's file, section and key, chosen by OperaType; a value
    // read lands in OutResult as text ("TRUE"/"FALSE" for a Boolean).
    void Execute();

    // The value as text in the type's own form; a missing key gives the type's zero.
    std::string ReadIniFile(const std::string& section, const std::string& key, TAnIniSessionType type);
    void WriteIniFile(const std::string& section, const std::string& key, TAnIniSessionType type,
                      const std::string& value);
    void DeleteIniFileKey(const std::string& section, const std::string& key);

    // Where the file is read from (configuration folder, then the shipped copy), if anywhere.
    std::optional<std::string> ExistingPath() const;
    // Where it is written.
    std::string WritePath() const;

protected:
    // Runs writes against one copy of the file and stores it once at the end: a settings set is
    // saved whole or not at all. Nothing is stored when writes throws.
    void WriteTogether(const std::function<void()>& writes);
    // Runs reads against one reading of the file: a set of keys costs one read, not one a key.
    void ReadTogether(const std::function<void()>& reads);

private:
    platform::IniText LoadForReading() const;
    platform::IniText LoadForWriting() const;
    void Store(const platform::IniText& ini) const;

    IniFileName function_;
    ResultInfo result_;
    std::optional<platform::IniText> pending_;
    std::optional<platform::IniText> reading_;
};

} // namespace scribo
