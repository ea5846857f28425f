/*
 * Turns gameplay and advertising moments into named events, nearly all of them carrying a single
 * text or number parameter, and passes them to SocialSdkMgr. Init works apart from that path: it
 * starts StatsService, which the event methods do not touch. The world events put the world number
 * into the event name and the level's bucket into the parameter.
 */
#include "core/GameAnalytics.h"

#include "core/SocialSdkMgr.h"
#include "platform/config/Settings.h"
#include "platform/services/AnalyticsServices.h"

#include <fmt/format.h>

namespace sp {

void GameAnalytics::Init() {
    StatsService& stats = StatsService::Get();
    stats.Start(Settings::Text("analytics.stats_app_key"), "App Store");
    stats.SetLogging(false);
}

void GameAnalytics::LogAdAppear(AdType adType) {
    SocialSdkMgr::Instance().LogEvent("AdAppear", "type", std::string(ToString(adType)));
}

void GameAnalytics::LogAdClick(AdType adType) {
    SocialSdkMgr::Instance().LogEvent("AdClick", "type", std::string(ToString(adType)));
}

void GameAnalytics::LogAdComplete(AdType adType) {
    SocialSdkMgr::Instance().LogEvent("AdComplete", "type", std::string(ToString(adType)));
}

void GameAnalytics::Log_Level_Achieved(int level) {
    SocialSdkMgr::Instance().LogEvent("level_achieved", "level", static_cast<std::int64_t>(level));
}

void GameAnalytics::Log_World_Unlock(int worldID, int level) {
    SocialSdkMgr::Instance().LogEvent(fmt::format("world_{}_unlock", worldID), "level_range", LevelRange(level));
}

void GameAnalytics::Log_World_Completed(int worldID, int level) {
    SocialSdkMgr::Instance().LogEvent(fmt::format("world_{}_completed", worldID), "level_range", LevelRange(level));
}

void GameAnalytics::Log_Upgrade_Purchased(const std::string& _eventName, const std::string& des, int worldID,
                                          int upgradeLevel) {
    // Any other event name ends here, before a placement is built or anything is sent.
    if (_eventName != "bottom") return;
    std::string placement;
    // For example, "Lift" in world 2 at level 7 gives "world_2_speed_7".
    if (des == "Ticket") placement = fmt::format("world_{}_ticket_{}", worldID, upgradeLevel);
    else if (des == "Lift") placement = fmt::format("world_{}_speed_{}", worldID, upgradeLevel);
    else if (des == "Slide Number") placement = fmt::format("world_{}_frequency_{}", worldID, upgradeLevel);
    SocialSdkMgr::Instance().LogEvent("waterslide_upgrade", "placement", placement);
}

void GameAnalytics::Log_Allad_Count(const std::string&) {}
void GameAnalytics::Log_Ad(const std::string&) {}
void GameAnalytics::Log_Event(const std::string&) {}
void GameAnalytics::Log_Event(const std::string&, const std::any&, const std::string&) {}

std::string GameAnalytics::LevelRange(int level) {
    const int width = level <= 20 ? 5 : 10;
    int r = level % width;
    // The last level of a bucket has remainder 0 and must count as its full width: level 20 has
    // width 5, so r becomes 5 and the result is "16-20", where 0 would give "21-25". Level 23 has
    // width 10 and r 3, giving "21-30".
    if (r == 0) r = width;
    return fmt::format("{}-{}", level - r + 1, level - r + width);
}

}  // namespace sp
