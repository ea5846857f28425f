/*
 * Keeps one character's level and copy count and writes each change to the local save under a key
 * ending in the character's id. The state is derived from these two numbers and not saved, so
 * RefreshState has to follow the setters; AddExp and TryUpgrade call it before they announce the
 * change.
 */
#include "economy/RoleInfo.h"

#include "core/LocalSave.h"
#include "core/SaveKeys.h"
#include "core/Send.h"

#include <fmt/format.h>

namespace sp {

RoleInfo::RoleInfo(int roleId) : id(roleId) {
    level = SaveKeys::ReadInt(DOLL_LEVEL + std::to_string(id), 0);
    curExp = SaveKeys::ReadInt(DOLL_CUR_EXP + std::to_string(id), 0);
    RefreshState();
}

void RoleInfo::SetLevel(int value) {
    level = value;
    LocalSave::SetInt(DOLL_LEVEL + std::to_string(id), value);
}

void RoleInfo::SetCurExp(int value) {
    curExp = value;
    LocalSave::SetInt(DOLL_CUR_EXP + std::to_string(id), value);
}

void RoleInfo::RefreshState() {
    // Both must be zero for Lock: a won character whose copies were all spent on a level has
    // curExp 0 and stays Unlock.
    if (level <= 0 && curExp <= 0) curRoleState = RoleState::Lock;
    else if (curExp >= MAX_EXP) curRoleState = RoleState::CanUpgrade;
    else curRoleState = RoleState::Unlock;
}

void RoleInfo::AddExp() {
    SetCurExp(curExp + 1);
    if (level == 0) SetLevel(1);
    RefreshState();
    Send::SendMsg(SendType::RoleInfoChange, {id});
}

void RoleInfo::TryUpgrade() {
    if (curExp < MAX_EXP) return;
    // One call buys one level: 12 copies at level 1 become 7 copies at level 2, which is still
    // CanUpgrade.
    SetCurExp(curExp - MAX_EXP);
    SetLevel(level + 1);
    RefreshState();
    Send::SendMsg(SendType::RoleInfoChange, {id});
}

std::string RoleInfo::GetProgress() const { return fmt::format("{}/{}", curExp, MAX_EXP); }

float RoleInfo::GetFill() const { return static_cast<float>(curExp) / static_cast<float>(MAX_EXP); }

// In 64 bits: a level from a damaged save may be as large as an int holds.
std::int64_t RoleInfo::BonusPercent() const { return std::int64_t{levelMul} * level; }

std::string RoleInfo::GetAttribute() const { return fmt::format("+ {}%", BonusPercent()); }

float RoleInfo::GetAdditionValue() const { return static_cast<float>(BonusPercent()) / 100.0f; }

}  // namespace sp
