#pragma once

#include "core/MessageTable.h"
#include "core/Singleton.h"
#include "platform/device/Clock.h"

#include <cstdint>
#include <string>

namespace sp {

class Payload;

// The game's clock: "now" as Unix seconds, stored moments back to local date-times, the first
// start and the number of calendar days on which the game was opened.
class TimeMgr : public Singleton<TimeMgr> {
public:
    static constexpr const char* FIRST_LOGIN = "First_Login_Time";
    static constexpr const char* OPEN_TIME = "Open_Time_Key";
    static constexpr const char* NEW_USER_TIME = "New_User_Time";
    static constexpr const char* OPEN_COUNT = "Open_Count";
    static constexpr const char* LOG_TIME_DAY = "Log_Time_Day";
    static constexpr const char* FIRST_LOGIN_TIME = "FirstLoginKey";
    // A new player's departures on the first day are counted up to this many.
    static constexpr int MAX_OPEN_COUNT = 5;
    // 2000-01-01 00:00 UTC: no moment the game stored lies before it, so an earlier first start is
    // a damaged value.
    static constexpr std::int64_t EARLIEST_PLAUSIBLE = 946684800;
    // A stored moment may lie this far ahead of the clock (a zone or clock corrected since).
    static constexpr std::int64_t FUTURE_TOLERANCE = 86400;

    void Init();
    void Clear();
    void InitData();
    void InitMsg();
    void ClearMsg();

    // Time since 1970-01-01 00:00 UTC: whole seconds when bflag is true, else milliseconds.
    static std::int64_t GetTimeStamp(bool bflag);
    // The local date-time of a moment given in Unix seconds.
    static LocalDateTime GetDateTime(std::int64_t timeStamp);
    // The same for decimal text; text that is not a whole number is logged and read as 0.
    static LocalDateTime GetDateTime(const std::string& timeStamp);
    // Seconds from `from` to `to`, never negative: a clock set back is no time gone. Saturates
    // instead of overflowing.
    static std::int64_t SecondsBetween(std::int64_t from, std::int64_t to);
    // A moment stored under `key`, or `fallback` when it is absent. A value before `earliest` or
    // more than a day after now is not one the game wrote: it is logged with its key and
    // `fallback` is used.
    static std::int64_t ReadMoment(const std::string& key, std::int64_t earliest, std::int64_t fallback);

    // Calendar days from the local date of the first-start day mark to today: 1 on the day of the
    // first start, 2 on the next calendar day, and so on.
    int GetDay() const;
    // The local date-time now, "YYYY-MM-DD HH:MM:SS".
    std::string GetTimeDesc() const;

    const std::string& FirstOpenTime() const { return firstOpenTime; }
    void SetFirstOpenTime(const std::string& value);
    bool FirstLogin() const { return isfirstLogin; }
    void SetFirstLogin(bool value);
    int LogDay() const { return logDay; }
    void SetLogDay(int value);
    std::int64_t OpenGameTime() const { return openGameTime; }
    void SetOpenGameTime(std::int64_t value);
    int OpenGameCount() const { return openGameCount; }
    void SetOpenGameCount(int value);
    std::int64_t FirstLoginTime() const { return firstLoginTime; }
    void SetFirstLoginTime(std::int64_t value);

    void OnOpenGame(const Payload& payload);
    void OnSaveLastTime(const Payload& payload);

private:
    // The stored day mark, or the one the first start implies when the stored text is damaged.
    std::string ReadFirstOpenTime() const;

    static const MessageTable<TimeMgr> messages;
    std::string firstOpenTime = "0";
    bool isfirstLogin = false;
    int logDay = 0;
    std::int64_t openGameTime = 0;
    int openGameCount = 0;
    std::int64_t firstLoginTime = 0;
};

}  // namespace sp
