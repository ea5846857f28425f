/*
 * Passes events to the app-event log once it is initialised and holds them in two lists until
 * then. Init starts the log, its callback reports the activation and sends what was held, and a
 * focus gain goes through Init again.
 */
#include "core/SocialSdkMgr.h"

#include "platform/log/Log.h"
#include "platform/loop/Time.h"

namespace sp {

void SocialSdkMgr::Init() {
    AppEventLog& log = AppEventLog::Get();
    if (log.IsInitialized()) {
        log.ReportActivation();
        return;
    }
    if (initialising) return;
    // Set before the call: if the callback ran inside Initialize, setting it afterwards would
    // leave it on and block later attempts.
    initialising = true;
    log.Initialize([this] { InitCallback(); });
}

void SocialSdkMgr::InitCallback() {
    // Cleared on failure too, so the next Init can try again; the held events stay in their lists.
    initialising = false;
    AppEventLog& log = AppEventLog::Get();
    if (!log.IsInitialized()) {
        Log::Error("Failed to Initialize the Social SDK");
        return;
    }
    log.ReportActivation();
    TrackStoredEvent();
}

void SocialSdkMgr::OnPause(bool pauseStatus) {
    if (pauseStatus) Init();
}

void SocialSdkMgr::OnHideGame(bool isGameShown) { Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

void SocialSdkMgr::LogEvent(const std::string& eventName) { TrackEvent(eventName, nullptr); }

void SocialSdkMgr::LogEvent(const std::string& eventName, const std::string& parameter,
                            const std::string& parameterValue) {
    OneParameter(parameter) = parameterValue;
    TrackEvent(eventName, &oneParameter);
}

void SocialSdkMgr::LogEvent(const std::string& eventName, const std::string& parameter, std::int64_t parameterValue) {
    OneParameter(parameter) = parameterValue;
    TrackEvent(eventName, &oneParameter);
}

EventValue& SocialSdkMgr::OneParameter(const std::string& parameter) {
    // The entry is rebuilt only when the name differs from the last one; otherwise the caller just
    // overwrites its value.
    if (oneParameter.size() != 1 || oneParameter.begin()->first != parameter) {
        oneParameter.clear();
        oneParameter.emplace(parameter, EventValue{});
    }
    return oneParameter.begin()->second;
}

void SocialSdkMgr::TrackEvent(const std::string& eventName, const EventParams* eventParam) {
    AppEventLog& log = AppEventLog::Get();
    if (log.IsInitialized()) {
        // Both sides lvalues, so the parameters are passed on, not copied.
        static const EventParams none;
        log.LogAppEvent(eventName, eventParam ? *eventParam : none);
        ++sent;
        return;
    }
    // Stores a copy, because the pointer may refer to oneParameter, which the next event
    // overwrites.
    if (eventParam) storedComplexEvent.emplace_back(eventName, *eventParam);
    else storedEvent.push_back(eventName);
}

void SocialSdkMgr::TrackStoredEvent() {
    // The list is emptied before the walk, since TrackEvent appends to it whenever the log is not
    // ready.
    auto plain = std::move(storedEvent);
    storedEvent.clear();
    for (const auto& name : plain) TrackEvent(name, nullptr);
    auto complex = std::move(storedComplexEvent);
    storedComplexEvent.clear();
    for (const auto& [name, params] : complex) TrackEvent(name, &params);
}

}  // namespace sp
