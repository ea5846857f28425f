#pragma once

#include "core/SingletonComponent.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace sp {

// Decides when to ask the player for a rating: at most three times over the life of the
// installation (levels 3, 6 and 10), eight hours apart, never in the first two minutes of a run.
class RateMgr : public SingletonComponent<RateMgr> {
public:
    static constexpr const char* FIRST_TIME_KEY = "FirstTimeKey";
    static constexpr const char* OPEN_TIME_KEY = "OpenTimeKey";
    static constexpr const char* LAST_RATE_TIME_KEY = "LastRateTimeKey";
    static constexpr const char* RATE_COUNT_KEY = "RateCountKey";
    static constexpr const char* HAS_RATING_KEY = "HasRating";
    static constexpr std::int64_t RATE_GAP = 8 * 3600;
    static constexpr std::int64_t QUIET_START = 120;

    void Init();
    void InitRate();

    std::int64_t FirstTime() const { return m_firstTime; }
    void SetFirstTime(std::int64_t value);
    std::int64_t OpenTime() const { return m_openTime; }
    void SetOpenTime(std::int64_t value);
    std::int64_t LastRateTime() const { return m_lastRateTime; }
    void SetLastRateTime(std::int64_t value);
    int RateCount() const { return m_rateCount; }
    void SetRateCount(int value);
    bool HasRated() const { return hasRated; }

    // Called with the new player level after every level change.
    void ShowRate(int grade);
    // Opens the rating window unless the run started less than two minutes ago; a prompt counts
    // only when the window really opened.
    void OpenRateWindow();
    // The window layer's way of opening the rating window; it answers whether the window opened.
    // Without one, no prompt is shown or counted.
    void SetWindowOpener(std::function<bool()> opener) { windowOpener = std::move(opener); }
    // Opens the platform's rating dialog; there is no answer.
    void Rate();

private:
    std::int64_t m_firstTime = 0;
    std::int64_t m_openTime = 0;
    std::int64_t m_lastRateTime = 0;
    int m_rateCount = 0;
    bool hasRated = false;
    std::function<bool()> windowOpener;
};

}  // namespace sp
