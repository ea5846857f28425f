/*
 * Keeps the saved record of when the game was first and last opened, and turns clock readings into
 * Unix seconds and local dates. Init loads the saved values first and then registers two message
 * handlers. OnOpenGame moves the opening time, the day mark and the day counter forward;
 * OnSaveLastTime reports how long the current opening has lasted. The setters write the member and
 * the save together, so both hold the same value.
 */
#include "core/TimeMgr.h"

#include "core/Calendar.h"
#include "core/GameAnalytics.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "platform/log/Log.h"

#include <fmt/format.h>

#include <charconv>
#include <limits>

namespace sp {

void TimeMgr::Init() {
    InitData();
    InitMsg();
}

void TimeMgr::Clear() { ClearMsg(); }

void TimeMgr::InitData() {
    isfirstLogin = LocalSave::GetBool(FIRST_LOGIN, false);
    const std::int64_t now = GetTimeStamp(true);
    openGameTime = LocalSave::GetLong(NEW_USER_TIME, 0);
    openGameCount = LocalSave::GetInt(OPEN_COUNT, 0);
    logDay = LocalSave::GetInt(LOG_TIME_DAY, 0);
    // 0 means the first start is still to come.
    firstLoginTime = LocalSave::GetLong(FIRST_LOGIN_TIME, 0);
    // The second read applies the range check. A value before 2000 or more than a day ahead comes
    // back as 0, and the next step then stores the current time as the first start.
    if (firstLoginTime != 0) firstLoginTime = ReadMoment(FIRST_LOGIN_TIME, EARLIEST_PLAUSIBLE, 0);
    if (firstLoginTime == 0) SetFirstLoginTime(now);
    // This must follow the lines that settle firstLoginTime, because a damaged mark is rebuilt
    // from it. The mark is written back when it differs from the stored text.
    const std::string mark = ReadFirstOpenTime();
    if (mark != LocalSave::GetString(OPEN_TIME, "0")) SetFirstOpenTime(mark);
    else firstOpenTime = mark;
}

std::string TimeMgr::ReadFirstOpenTime() const {
    const std::string stored = LocalSave::GetString(OPEN_TIME, "0");
    // "0" means that no mark has been set yet, so it is passed on without a check or a log line.
    if (stored == "0") return stored;
    std::int64_t mark = 0;
    const char* end = stored.data() + stored.size();
    // from_chars stops at the first character it cannot use, so the test on ptr rejects trailing
    // text. The lower bound lies two days under EARLIEST_PLAUSIBLE because the midnight before the
    // day of a start can be almost 48 hours older than the start.
    const auto [ptr, ec] = std::from_chars(stored.data(), end, mark);
    // The mark is the midnight that began the day before a start.
    const bool readable = ec == std::errc() && ptr == end && mark >= EARLIEST_PLAUSIBLE - 2 * 86400 &&
                          mark <= GetTimeStamp(true) + FUTURE_TOLERANCE;
    if (readable) return stored;
    const std::string repaired =
        std::to_string(Calendar::LocalMidnight(Calendar::LocalDayOf(firstLoginTime) - 1));
    Log::Error("TimeMgr: key \"{}\" holds \"{}\", which is no day mark of the first start; using {}", OPEN_TIME,
               stored, repaired);
    return repaired;
}

std::int64_t TimeMgr::SecondsBetween(std::int64_t from, std::int64_t to) {
    if (to <= from) return 0;
    std::int64_t seconds = 0;
    // With to greater than from, the difference can leave the 64-bit range when from is negative.
    // The built-in reports that case without undefined behaviour.
    if (__builtin_sub_overflow(to, from, &seconds)) return std::numeric_limits<std::int64_t>::max();
    return seconds;
}

std::int64_t TimeMgr::ReadMoment(const std::string& key, std::int64_t earliest, std::int64_t fallback) {
    // An absent key is no damage and gives the fallback without a log line.
    if (!LocalSave::HasKey(key)) return fallback;
    const std::int64_t stored = LocalSave::GetLong(key, fallback);
    // Text that is no number at all has been logged by the read already.
    if (stored == fallback) return fallback;
    const std::int64_t latest = GetTimeStamp(true) + FUTURE_TOLERANCE;
    if (stored >= earliest && stored <= latest) return stored;
    Log::Error("TimeMgr: key \"{}\" holds the time {}, outside {} to {}; using {}", key, stored, earliest, latest,
               fallback);
    return fallback;
}

const MessageTable<TimeMgr> TimeMgr::messages{
    {SendType::SaveLastTime, &TimeMgr::OnSaveLastTime},
    {SendType::CheckOffline, &TimeMgr::OnOpenGame},
};

void TimeMgr::InitMsg() { messages.RegisterAll(this); }

void TimeMgr::ClearMsg() { messages.UnregisterAll(this); }

std::int64_t TimeMgr::GetTimeStamp(bool bflag) {
    const std::int64_t millis = Clock::NowUnixMillis();
    if (!bflag) return millis;
    // Whole seconds rounded to the nearest, a half to the even neighbour.
    std::int64_t seconds = millis / 1000;
    // Division truncates towards zero, so times before 1970 leave a negative rest. The correction
    // turns -1500 ms from -1 and -500 into -2 and 500, and the rounding below can then treat both
    // signs alike.
    std::int64_t rest = millis % 1000;
    if (rest < 0) {
        rest += 1000;
        seconds -= 1;
    }
    // 2500 ms stays at 2 and 3500 ms becomes 4, since a half goes up from an odd second.
    if (rest > 500 || (rest == 500 && seconds % 2 != 0)) ++seconds;
    return seconds;
}

LocalDateTime TimeMgr::GetDateTime(std::int64_t timeStamp) { return LocalTimeZone::ToLocal(timeStamp); }

LocalDateTime TimeMgr::GetDateTime(const std::string& timeStamp) {
    std::int64_t seconds = 0;
    const char* end = timeStamp.data() + timeStamp.size();
    auto [ptr, ec] = std::from_chars(timeStamp.data(), end, seconds);
    if (ec != std::errc() || ptr != end || timeStamp.empty()) {
        Log::Error("unreadable time stamp: {}", timeStamp);
        // Text such as "12x" has already put 12 into seconds, so the value is reset.
        seconds = 0;
    }
    return GetDateTime(seconds);
}

int TimeMgr::GetDay() const {
    // Dates, not elapsed seconds: where a clock change skips midnight the mark lies at 01:00,
    // and a day of 23 hours is still a day.
    const std::int64_t markDay = Calendar::DayNumber(GetDateTime(firstOpenTime));
    // The mark lies on the day before the first start: with a start on 10 March it is 9 March,
    // which gives 1 on the 10th and 3 on the 12th.
    return static_cast<int>(Calendar::LocalDayOf(GetTimeStamp(true)) - markDay);
}

std::string TimeMgr::GetTimeDesc() const {
    const LocalDateTime now = GetDateTime(GetTimeStamp(true));
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", now.year, now.month, now.day, now.hour, now.minute,
                       now.second);
}

void TimeMgr::SetFirstOpenTime(const std::string& value) {
    firstOpenTime = value;
    LocalSave::SetString(OPEN_TIME, value);
}

void TimeMgr::SetFirstLogin(bool value) {
    isfirstLogin = value;
    LocalSave::SetBool(FIRST_LOGIN, value);
}

void TimeMgr::SetLogDay(int value) {
    logDay = value;
    LocalSave::SetInt(LOG_TIME_DAY, value);
}

void TimeMgr::SetOpenGameTime(std::int64_t value) {
    openGameTime = value;
    LocalSave::SetLong(NEW_USER_TIME, value);
}

void TimeMgr::SetOpenGameCount(int value) {
    openGameCount = value;
    LocalSave::SetInt(OPEN_COUNT, value);
}

void TimeMgr::SetFirstLoginTime(std::int64_t value) {
    firstLoginTime = value;
    LocalSave::SetLong(FIRST_LOGIN_TIME, value);
}

void TimeMgr::OnOpenGame(const Payload&) {
    const std::int64_t now = GetTimeStamp(true);
    const std::int64_t yesterdayMidnight = Calendar::LocalMidnight(Calendar::LocalDayOf(now) - 1);
    // Starts the interval that OnSaveLastTime measures.
    SetOpenGameTime(now);
    // The mark has to be set before GetDay is called below: with the initial "0" the days would be
    // counted from 1970. The message goes out last, when the flag and the mark are already saved.
    if (!isfirstLogin) {
        SetFirstLogin(true);
        SetFirstOpenTime(std::to_string(yesterdayMidnight));
        Send::SendMsg(SendType::FirstLogin, {});
    }
    // One step per opening at most: days without an opening are not counted.
    if (logDay < GetDay()) SetLogDay(logDay + 1);
    // The event name follows logDay, not the calendar. A first opening on day 1 and a single one
    // on day 5 log day_1_login and day_2_login.
    if ((logDay >= 1 && logDay <= 7) || logDay == 14)
        GameAnalytics::Instance().Log_Event(fmt::format("day_{}_login", logDay));
}

void TimeMgr::OnSaveLastTime(const Payload&) {
    // Reporting ends after MAX_OPEN_COUNT departures or once the day of the first start is over.
    if (openGameCount >= MAX_OPEN_COUNT || GetDay() > 1) return;
    SetOpenGameCount(openGameCount + 1);
    // The count has been raised already, so the names run from new_user_open_1 to new_user_open_5.
    const std::string name = fmt::format("new_user_open_{}", openGameCount);
    GameAnalytics::Instance().Log_Event(name, GetTimeStamp(true) - openGameTime, name);
}

}  // namespace sp
