#pragma once

#include "platform/Exception.h"

#include <string>

namespace scribo {

// The errors of reading the data definition file. Each carries the message the user sees; the
// file and line go to the log, where whoever maintains the file looks for them.

// A region line with fewer than five numbers.
class EDataFormatError : public Exception {
public:
    explicit EDataFormatError(int line) : Exception("数据定义文件格式错误"), line_(line) {}
    // 1-based line of the file.
    int Line() const { return line_; }

private:
    int line_;
};

// A number of a region line that is not a decimal integer once unscrambled.
class EConvertError : public Exception {
public:
    EConvertError(const std::string& token, int line)
        : Exception("'" + token + "' is not a valid integer value"), line_(line) {}
    int Line() const { return line_; }

private:
    int line_;
};

// A data file cannot be read: missing, unreadable, or not a regular file of a size that fits.
// The message names the file and, when known, why.
class EFileOpenError : public Exception {
public:
    explicit EFileOpenError(const std::string& path, const std::string& reason = {})
        : Exception("无法读取文件 \"" + path + "\"" + (reason.empty() ? "" : "：" + reason)) {}
};

} // namespace scribo
