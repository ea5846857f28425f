#pragma once

#include "core/MessageTable.h"
#include "core/Singleton.h"

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace sp {

class Payload;

// Gold for the time the game was away, paid in hourly buckets from the offline table, and the
// reference earning rate that sizes several other rewards.
class OfflineMgr : public Singleton<OfflineMgr> {
public:
    static constexpr const char* LAST_SAVE_TIME = "Last_Save_Time";
    static constexpr const char* getSecondDayRewardKey = "getSecondDayRewardKey";
    static constexpr int TO_HOUR = 3600;
    // Bucket of every hour past the eighth.
    static constexpr int LAST_BUCKET = 8;

    void Init();
    void Clear();
    void InitMsg();
    void ClearMsg();

    std::int64_t LastSaveTime() const { return m_lastSaveTime; }
    void SetLastSaveTime(std::int64_t value);
    bool GetSecondDayReward() const { return getSecondDayReward; }
    void SetGetSecondDayReward(bool value);
    // Offline gold waiting to be collected.
    double TotalMoney() const { return totalMoney; }
    void SetTotalMoney(double value) { totalMoney = value; }

    // The reference earning rate of the player level: a quadratic over the 25 levels of a
    // period, a millionfold higher in each later period.
    double GetEarn() const;
    // Rebuilds the hourly rate of every bucket from the current level.
    void InitOfflineMoney();
    // The bucket's hourly rate times the hours, 0 for a bucket the table lacks.
    double GetOfflineMoney(int key, double times) const;
    // Adds the gold for the time away since the last save (once per return) to the offer, and
    // offers the waiting total.
    void CheckOffMoeny();
    // Who shows the offer. Managers cannot open windows, so the window layer sets this when the
    // main screen starts: a plain call keeps the offer and its window in step (a bus message would
    // need a new kind and arrives the same way). Unset, the offer just waits.
    using OfferHook = std::function<void(double total)>;
    void SetOfferHook(OfferHook hook) { offerHook = std::move(hook); }
    void SaveTime();
    // Called every frame while the game runs: keeps the stored last-seen time at the clock's
    // current second, so a game that ends without a pause (killed, crashed) counts only the time
    // after its last saved frame as time away.
    void KeepLastSeen();
    // From the calendar day after the first start until the reward is taken.
    bool CanGetSecondDayReward() const;
    void SecondDayReward();

    // Seconds away counted at the latest return (0 when it was ten minutes or less).
    double LastAwaySeconds() const { return lastAwaySeconds; }

    void OnSaveLastTime(const Payload& payload);
    void OnCheckOffline(const Payload& payload);
    void OnCollectOfflineMoney(const Payload& payload);

private:
    static const MessageTable<OfflineMgr> messages;
    std::map<int, double> offlineDic;
    float a = 11000.0f;
    float b = -10000.0f;
    float c = 10000.0f;
    std::int64_t m_lastSaveTime = 0;
    bool getSecondDayReward = false;
    double totalMoney = 0.0;
    // Start-up and every departure open a return; the first check after it counts the time away
    // and closes it, so a second check in the same stay adds nothing.
    bool returnPending = true;
    double lastAwaySeconds = 0.0;
    OfferHook offerHook;
};

}  // namespace sp
