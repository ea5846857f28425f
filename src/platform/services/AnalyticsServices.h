#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace sp {

// A parameter of an app event: a text or a 64-bit integer.
using EventValue = std::variant<std::string, std::int64_t>;
using EventParams = std::map<std::string, EventValue>;

// The app-event log: named events with named parameters. Initialisation completes on a later
// frame, inside `DeliverEvents`, so callers must be ready to hold what they send before it.
class AppEventLog {
public:
    virtual ~AppEventLog() = default;
    // `onDone` runs inside a later DeliverEvents, once the log is ready (or failed to become so).
    virtual void Initialize(std::function<void()> onDone) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ReportActivation() = 0;
    // `params` may be empty (an event without parameters).
    virtual void LogAppEvent(const std::string& name, const EventParams& params) = 0;
    // The game calls this once per frame.
    virtual void DeliverEvents() = 0;

    static AppEventLog& Get();
    static void Set(AppEventLog* log);
};

// The statistics service: learns only when the application starts, pauses, resumes and ends.
class StatsService {
public:
    virtual ~StatsService() = default;
    virtual void Start(const std::string& appKey, const std::string& channel) = 0;
    virtual void SetLogging(bool enabled) = 0;
    virtual void ReportPause() = 0;
    virtual void ReportResume() = 0;
    virtual void ReportEnd() = 0;

    static StatsService& Get();
    static void Set(StatsService* service);
};

}  // namespace sp
