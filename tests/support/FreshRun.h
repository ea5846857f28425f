#pragma once

#include "platform/device/Clock.h"
#include "platform/loop/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "support/ProcessReset.h"

#include <cstdint>
#include <string>

namespace sp::test {

// One test's game, started as a new process: no managers, an empty scene and store, the clock
// pinned to a local wall time of a chosen zone. EndManagers() ends the run but keeps the store, as
// quitting the game does.
class FreshRun {
public:
    FreshRun(const std::string& zone, const LocalDateTime& start) {
        ResetProcess();
        LocalTimeZone::Set(zone);
        Clock::UseManual(LocalTimeZone::ToUnix(start));
    }
    ~FreshRun() { ResetProcess(); }
    FreshRun(const FreshRun&) = delete;
    FreshRun& operator=(const FreshRun&) = delete;

    static std::int64_t Now() { return Clock::NowUnixSeconds(); }
    static std::int64_t At(const LocalDateTime& local) { return LocalTimeZone::ToUnix(local); }
    static void SetClock(const LocalDateTime& local) { Clock::UseManual(At(local)); }

    // Runs frames; the wall clock moves with game time.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            loop_.Step([] { Scene::Get().Update(); });
            Clock::AdvanceManual(FrameLoop::STEP_SECONDS);
        }
    }
    void PlaySeconds(double seconds) { Frames(static_cast<int>(seconds / FrameLoop::STEP_SECONDS + 0.5)); }

    // Ends the run; the store, the clock and the zone stay.
    static void EndManagers() { EndRun(); }

private:
    FrameLoop loop_;
};

inline LocalDateTime Local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    LocalDateTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

}  // namespace sp::test
