/*
 * Sends each log record to the registered sinks in the order they were added. The registry holds
 * plain pointers and owns none of them, so a sink must be removed before it is destroyed;
 * LogCapture does this through its constructor and destructor.
 */
#include "platform/log/Log.h"

#include <algorithm>
#include <cstdio>

namespace sp {

namespace {
std::vector<LogSink*>& Sinks() {
    // Built on first use, so sinks can register during static initialization.
    static std::vector<LogSink*> sinks;
    return sinks;
}
}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

namespace Log {
void Write(LogLevel level, std::string_view text) {
    const LogRecord record{level, std::string(text)};
    // Copy so a sink may detach itself while writing.
    const auto sinks = Sinks();
    // A sink removed by another one during this loop still gets the record, so it must stay alive
    // until the loop ends.
    for (LogSink* sink : sinks) sink->Write(record);
}

void AddSink(LogSink* sink) {
    auto& sinks = Sinks();
    // A second add is ignored, so one record never reaches the same sink twice.
    if (std::find(sinks.begin(), sinks.end(), sink) == sinks.end()) sinks.push_back(sink);
}

void RemoveSink(LogSink* sink) {
    auto& sinks = Sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}
}  // namespace Log

LogCapture::LogCapture() { Log::AddSink(this); }
LogCapture::~LogCapture() { Log::RemoveSink(this); }

void LogCapture::Write(const LogRecord& record) { records_.push_back(record); }

bool LogCapture::Contains(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }

int LogCapture::Count(LogLevel level, std::string_view text) const {
    return static_cast<int>(std::count_if(records_.begin(), records_.end(), [&](const LogRecord& r) {
        // An empty text matches every record of the level.
        return r.level == level && r.text.find(text) != std::string::npos;
    }));
}

void StreamLogSink::Write(const LogRecord& record) {
    // Filtering follows the numeric order of the LogLevel values.
    if (record.level < minimum_) return;
    std::fprintf(stream_, "[%.*s] %s\n", static_cast<int>(LogLevelName(record.level).size()),
                 LogLevelName(record.level).data(), record.text.c_str());
    // Flushed per record, so lines already written survive a crash.
    std::fflush(stream_);
}

}  // namespace sp
