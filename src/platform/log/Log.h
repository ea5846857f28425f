#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace sp {

enum class LogLevel { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

struct LogRecord {
    LogLevel level;
    std::string text;
};

// Anything that wants to see log lines (stderr, a log file, a test) is a sink.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogRecord& record) = 0;
};

// The one log facade of the program. Lines go to every attached sink; with no sink they are dropped.
namespace Log {
void Write(LogLevel level, std::string_view text);
void AddSink(LogSink* sink);
void RemoveSink(LogSink* sink);

inline void Info(std::string_view text) { Write(LogLevel::Info, text); }
inline void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
inline void Error(std::string_view text) { Write(LogLevel::Error, text); }

template <typename... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
}
}  // namespace Log

// Collects every line written while it is alive; tests read what was logged.
class LogCapture final : public LogSink {
public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(const LogRecord& record) override;

    const std::vector<LogRecord>& Records() const { return records_; }
    // Whether a line of this level contains the given text.
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(LogLevel level, std::string_view text) const;
    void Clear() { records_.clear(); }

private:
    std::vector<LogRecord> records_;
};

// Writes lines at or above a level to a C stream (stderr for the program).
class StreamLogSink final : public LogSink {
public:
    StreamLogSink(std::FILE* stream, LogLevel minimum) : stream_(stream), minimum_(minimum) {}
    void Write(const LogRecord& record) override;

private:
    std::FILE* stream_;
    LogLevel minimum_;
};

}  // namespace sp
