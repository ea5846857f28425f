#pragma once

#include "core/MessageTable.h"
#include "core/Singleton.h"
#include "economy/SignInfo.h"
#include "platform/device/Clock.h"
#include "platform/loop/Routine.h"

#include <memory>
#include <vector>

namespace sp {

class Payload;

// The seven-day sign-in series: one collection per local calendar day, missed days do not break
// it, and after day seven a later calendar day starts a new series.
class SignMgr : public Singleton<SignMgr> {
public:
    // Seconds between a collection and its payment, while the window's effect plays.
    static constexpr float rewardDelayTime = 1.6f;
    static constexpr const char* signDayKey = "signDayKey";
    static constexpr const char* lastSignDateKey = "lastSignDateKey";

    // The last collection is read from the save by each run's Init; a run that ends forgets it.
    ~SignMgr() { lastSinDate = {}; }

    void Init();
    void Clear();
    void InitData();
    void InitMsg();
    void ClearMsg();

    int SignDay() const { return signDay; }
    // Stores and persists the series position, then posts SignDayChange.
    void SetSignDay(int value);
    static const LocalDateTime& LastSinDate() { return lastSinDate; }
    // Stores the local date-time of the last collection and persists it as ISO 8601 text.
    static void SetLastSinDate(const LocalDateTime& value);
    // Local calendar days from the last collection to today.
    static int GetLastSignTimeInterval();

    SignInfo* GetSignInfo(int day) const;
    std::vector<SignInfo*> GetSignInfos() const;
    bool CanSign() const;
    bool HasCanSign() const;
    // Collects the next day; pays times x its reward after rewardDelayTime. False (logged) when
    // that day cannot be collected now.
    bool TrySign(int times, int& day);
    void RefreshSignState();
    void Reset();
    // Days 1 and 2 count as collected now (the second-day reward paid them).
    void CompleteSign();

    void OnOpenGame(const Payload& payload);

private:
    static const MessageTable<SignMgr> messages;
    static Routine DelayToReward(const RefSign* row, int times);

    int signDay = 0;
    inline static LocalDateTime lastSinDate{};
    std::vector<std::unique_ptr<SignInfo>> signInfoList;
};

}  // namespace sp
