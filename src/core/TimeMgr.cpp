#include "core/TimeMgr.h"

#include "core/Calendar.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "platform/log/Log.h"

#include <fmt/format.h>

#include <charconv>

namespace sp {

void TimeMgr::Init() {
    InitData();
    InitMsg();
}

void TimeMgr::Clear() { ClearMsg(); }

void TimeMgr::InitData() {
    isfirstLogin = LocalSave::GetBool(FIRST_LOGIN, false);
    openGameTime = LocalSave::GetLong(NEW_USER_TIME, 0);
    firstOpenTime = LocalSave::GetString(OPEN_TIME, "0");
    openGameCount = LocalSave::GetInt(OPEN_COUNT, 0);
    logDay = LocalSave::GetInt(LOG_TIME_DAY, 0);
    firstLoginTime = LocalSave::GetLong(FIRST_LOGIN_TIME, 0);
    if (firstLoginTime == 0) SetFirstLoginTime(GetTimeStamp(true));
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
    std::int64_t rest = millis % 1000;
    if (rest < 0) {
        rest += 1000;
        seconds -= 1;
    }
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
        seconds = 0;
    }
    return GetDateTime(seconds);
}

int TimeMgr::GetDay() const {
    const LocalDateTime mark = GetDateTime(firstOpenTime);
    const std::int64_t todayMidnight = Calendar::LocalDayOf(GetTimeStamp(true)) * 86400;
    // Integer division truncates toward zero, as the day count asks.
    return static_cast<int>((todayMidnight - Calendar::WallSeconds(mark)) / 86400);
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
    SetOpenGameTime(now);
    if (!isfirstLogin) {
        SetFirstLogin(true);
        SetFirstOpenTime(std::to_string(yesterdayMidnight));
        Send::SendMsg(SendType::FirstLogin, {});
    }
    // One step per opening at most: days without an opening are not counted.
    if (logDay < GetDay()) SetLogDay(logDay + 1);
}

void TimeMgr::OnSaveLastTime(const Payload&) {
    if (openGameCount >= MAX_OPEN_COUNT || GetDay() > 1) return;
    SetOpenGameCount(openGameCount + 1);
}

}  // namespace sp
