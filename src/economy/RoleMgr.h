#pragma once

#include "core/MessageTable.h"
#include "core/SingletonComponent.h"
#include "economy/RoleInfo.h"

#include <map>
#include <memory>
#include <vector>

namespace sp {

class Payload;

// The eight characters and the timed prize box that awards them. The box timer runs every frame
// and by the time away at each return.
class RoleMgr : public SingletonComponent<RoleMgr> {
public:
    static constexpr float AD_MINUS_TIME = 3600.0f;
    static constexpr float COLD_TIME = 7200.0f;
    static constexpr int roleCount = 8;
    static constexpr const char* OPEN_TIME = "CATCH_TIME";
    static constexpr const char* OPEN_TIMES = "OPEN_TIMES";
    static constexpr int diamondCost = 30;

    void Init();
    void Clear();
    void InitMsg();
    void ClearMsg();

    void Update() override;

    float OpenBoxTime() const { return static_cast<float>(openBoxTime); }
    // Stores it, announces it (OpenBoxTimeChange) and persists it.
    void SetOpenBoxTime(float value) { SetOpenBoxSeconds(value); }
    int OpenTimes() const { return openTimes; }
    void SetOpenTimes(int value);
    int DiamondCost() const { return diamondCost; }

    // A free character once the timer has run out (the timer restarts at two hours), else nullptr.
    RoleInfo* OpenBox();
    // A character for 30 diamonds, nullptr when the wallet holds fewer; the timer is untouched.
    RoleInfo* GetRoleByDiamond();
    // Draws among more characters the more have been obtained.
    RoleInfo* GetRole();
    RoleInfo* GetRole(int index);
    // The character of a new visitor: one of the won characters, more likely the more are won.
    RoleInfo* GetRandomRoleInfo() const;
    float GetNewRolePercent() const;
    RoleInfo* GetRoleInfo(int id) const;
    int GetRoleInfoCount() const { return roleCount; }
    void AddUnlockRole(RoleInfo* info);
    const std::vector<RoleInfo*>& UnlockedRoles() const { return unlockedRoleInfoList; }
    // Runs the box timer by the time away (once per return).
    void RefreshTime();
    void Reward();

    void OnBackGame(const Payload& payload);
    void OnReduceWaitTime(const Payload& payload);
    void OnSaveLastTime(const Payload& payload);

private:
    static const MessageTable<RoleMgr> messages;
    void SetOpenBoxSeconds(double value);

    std::map<int, std::unique_ptr<RoleInfo>> roleInfoList;
    std::vector<RoleInfo*> unlockedRoleInfoList;
    // Counted in double: two hours of 1/30 s steps taken off a float would drift by seconds.
    double openBoxTime = COLD_TIME;
    int openTimes = 0;
    // Start-up and every departure open a return; the first check counts the time away once.
    bool returnPending = true;
};

}  // namespace sp
