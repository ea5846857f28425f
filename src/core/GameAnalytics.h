#pragma once

#include "core/AdType.h"
#include "core/Singleton.h"

#include <any>
#include <string>

namespace sp {

// Shapes every gameplay and advertising event and hands it to SocialSdkMgr. It holds no game
// state: callers pass the values (the player level included), which is why it sits low enough for
// the clock, the economy and the windows alike to call it.
class GameAnalytics : public Singleton<GameAnalytics> {
public:
    // Starts the statistics service with the application key of the settings.
    void Init();

    void LogAdAppear(AdType adType);
    void LogAdClick(AdType adType);
    void LogAdComplete(AdType adType);
    void Log_Level_Achieved(int level);
    // `level` is the current player level; the event carries its bucket ("1-5", "21-30").
    void Log_World_Unlock(int worldID, int level);
    void Log_World_Completed(int worldID, int level);
    // Only the park data ("bottom") sends: the placement names the item and its new level.
    void Log_Upgrade_Purchased(const std::string& _eventName, const std::string& des, int worldID, int upgradeLevel);

    // Reports the game makes that reach no service.
    void Log_Allad_Count(const std::string& adType);
    void Log_Ad(const std::string& eventName);
    void Log_Event(const std::string& eventName);
    void Log_Event(const std::string& eventName, const std::any& value, const std::string& param);

    // The bucket of a player level: width 5 up to level 20, 10 above ("16-20", "21-30").
    static std::string LevelRange(int level);
};

}  // namespace sp
