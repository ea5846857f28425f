#pragma once

#include "core/Singleton.h"
#include "platform/services/AnalyticsServices.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sp {

// Sends named events to the app-event log, holding those that come before the log is ready and
// sending them once it is: the parameterless ones first, then those with parameters, each group
// in arrival order. Held events live in memory only.
class SocialSdkMgr : public Singleton<SocialSdkMgr> {
public:
    // Starts the log, or reports an activation when it already runs; safe to call again.
    void Init();
    void InitCallback();
    // Every focus change; `pauseStatus` true is a focus gain (an activation, or a new attempt).
    void OnPause(bool pauseStatus);
    // The log's own screens cover (false) or uncover (true) the game: the simulation stands still
    // while covered.
    void OnHideGame(bool isGameShown);

    void LogEvent(const std::string& eventName);
    void LogEvent(const std::string& eventName, const std::string& parameter, const std::string& parameterValue);
    void LogEvent(const std::string& eventName, const std::string& parameter, std::int64_t parameterValue);
    void TrackEvent(const std::string& eventName, const EventParams* eventParam);
    void TrackStoredEvent();

    // For the run report: events handed to the log, and those still held.
    int SentCount() const { return sent; }
    int HeldCount() const { return static_cast<int>(storedEvent.size() + storedComplexEvent.size()); }

private:
    // The value of `parameter`, the one parameter of `oneParameter`.
    EventValue& OneParameter(const std::string& parameter);

    std::vector<std::string> storedEvent;
    std::vector<std::pair<std::string, EventParams>> storedComplexEvent;
    // Set while an initialisation is under way, so a second Init does not start another.
    bool initialising = false;
    int sent = 0;
    // Kept between events, so a run of events with the same parameter name allocates nothing.
    EventParams oneParameter;
};

}  // namespace sp
