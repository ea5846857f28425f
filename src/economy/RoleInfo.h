#pragma once

#include "economy/RoleState.h"

#include <cstdint>
#include <string>

namespace sp {

// One collectable character: copies won toward the next level, and its level, which adds 5 % to
// the gold of every visitor carrying it.
class RoleInfo {
public:
    static constexpr int MAX_EXP = 5;
    static constexpr const char* DOLL_LEVEL = "Doll_Level";
    static constexpr const char* DOLL_CUR_EXP = "Doll_Cur_Exp";

    explicit RoleInfo(int id);
    virtual ~RoleInfo() = default;

    int Id() const { return id; }
    RoleState CurRoleState() const { return curRoleState; }
    int Level() const { return level; }
    void SetLevel(int value);
    int CurExp() const { return curExp; }
    void SetCurExp(int value);

    // One more copy; the first copy wins the character (level 1).
    void AddExp();
    bool CanUpgrade() const { return curExp > MAX_EXP - 1; }
    // Five copies buy a level; leftover copies stay.
    void TryUpgrade();
    // "3/5".
    std::string GetProgress() const;
    float GetFill() const;
    // "+ 10%".
    virtual std::string GetAttribute() const;
    // Extra share of a visitor's payment: 0.05 per level.
    float GetAdditionValue() const;

private:
    std::int64_t BonusPercent() const;
    void RefreshState();

    int id;
    int levelMul = 5;
    int level = 0;
    int curExp = 0;
    RoleState curRoleState = RoleState::Lock;
};

}  // namespace sp
