/*
 * Chooses the moment for a rating prompt from the player level, the number of prompts so far and
 * the time since the last one. Init loads this state from the local save and must run before
 * ShowRate, which hands over to OpenRateWindow once the conditions for the next prompt hold.
 */
#include "economy/RateMgr.h"

#include "core/LocalSave.h"
#include "core/TimeMgr.h"
#include "platform/log/Log.h"
#include "platform/services/RatingService.h"

namespace sp {

void RateMgr::Init() { InitRate(); }

void RateMgr::InitRate() {
    const std::int64_t now = TimeMgr::GetTimeStamp(true);
    if (LocalSave::HasKey(FIRST_TIME_KEY)) m_firstTime = LocalSave::GetLong(FIRST_TIME_KEY, now);
    else SetFirstTime(now);
    // Overwritten on every start, so the quiet start is measured from this run, while the first
    // time is kept.
    SetOpenTime(now);
    m_lastRateTime = LocalSave::GetLong(LAST_RATE_TIME_KEY, 0);
    m_rateCount = LocalSave::GetInt(RATE_COUNT_KEY, 0);
    hasRated = LocalSave::GetBool(HAS_RATING_KEY, false);
}

void RateMgr::SetFirstTime(std::int64_t value) {
    m_firstTime = value;
    LocalSave::SetLong(FIRST_TIME_KEY, value);
}

void RateMgr::SetOpenTime(std::int64_t value) {
    m_openTime = value;
    LocalSave::SetLong(OPEN_TIME_KEY, value);
}

void RateMgr::SetLastRateTime(std::int64_t value) {
    m_lastRateTime = value;
    LocalSave::SetLong(LAST_RATE_TIME_KEY, value);
}

void RateMgr::SetRateCount(int value) {
    m_rateCount = value;
    LocalSave::SetInt(RATE_COUNT_KEY, value);
}

void RateMgr::ShowRate(int grade) {
    if (hasRated) return;
    const std::int64_t sinceLast = TimeMgr::SecondsBetween(m_lastRateTime, TimeMgr::GetTimeStamp(true));
    // The first prompt has no gap check. After it, level 6 reached five hours later (18000 s of
    // 28800) asks nothing, but level 7 at nine hours does.
    switch (m_rateCount) {
        case 0:
            if (grade >= 3) OpenRateWindow();
            break;
        case 1:
            if (grade >= 6 && sinceLast >= RATE_GAP) OpenRateWindow();
            break;
        case 2:
            if (grade >= 10 && sinceLast >= RATE_GAP) OpenRateWindow();
            break;
        default: break;
    }
}

void RateMgr::OpenRateWindow() {
    const std::int64_t now = TimeMgr::GetTimeStamp(true);
    // A level reached in the first two minutes is not remembered; the next level change asks again.
    if (TimeMgr::SecondsBetween(m_openTime, now) < QUIET_START) return;
    if (!windowOpener || !windowOpener()) {
        Log::Warning("rating window could not be opened; the prompt is not counted");
        return;
    }
    // The new count selects the next level threshold, and the stored time starts the next
    // eight-hour gap.
    SetRateCount(m_rateCount + 1);
    SetLastRateTime(now);
}

void RateMgr::Rate() { RatingService::Get().RequestRating(); }

}  // namespace sp
