/*
 * Turns experience into player levels. An AddExp message is scaled by the Exp reward value and
 * stored through SetCurExp, which signals when the requirement is met; a GradeUpClick message then
 * empties the experience and raises the level. Progress and the level-up test both read m_maxExp,
 * so it has to be recomputed whenever the level changes.
 */
#include "economy/GradeMgr.h"

#include "core/GameAnalytics.h"
#include "core/LocalSave.h"
#include "core/SaveKeys.h"
#include "core/Send.h"
#include "core/ToolMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/DifficultyMgr.h"
#include "economy/OfflineMgr.h"
#include "economy/RateMgr.h"
#include "economy/RewardMgr.h"
#include "platform/log/Log.h"

#include <cmath>

namespace sp {

void GradeMgr::Init() {
    // The first start writes level 1 through the property so that everyone hears of it.
    if (!LocalSave::HasKey(GRADE)) SetCurGrade(1);
    m_curGrade = SaveKeys::ReadInt(GRADE, 1);
    m_curExp = SaveKeys::ReadDouble(CUR_EXP, 0.0);
    // Called for its side effect: it fills m_maxExp, which is 0 until then and would make
    // CanGradeUp true at once.
    GetMaxExp(m_curGrade);
    InitMsg();
}

void GradeMgr::Clear() { ClearMsg(); }

const MessageTable<GradeMgr> GradeMgr::messages{
    {SendType::AddExp, &GradeMgr::OnAddExp},
    {SendType::GradeUpClick, &GradeMgr::OnGradeUpClick},
    {SendType::CollectLevelUp, &GradeMgr::OnCollectLevelUp},
};

void GradeMgr::InitMsg() { messages.RegisterAll(this); }

void GradeMgr::ClearMsg() { messages.UnregisterAll(this); }

void GradeMgr::SetCurGrade(int value) {
    const int old = m_curGrade;
    m_curGrade = value;
    LocalSave::SetInt(GRADE, value);
    GetMaxExp(value);
    Send::SendMsg(SendType::GradeChange, {value - old, value});
    RateMgr::Instance().ShowRate(value);
    GameAnalytics::Instance().Log_Level_Achieved(value);
}

void GradeMgr::SetCurExp(double value) {
    // A NaN or infinity stored here would be saved and spoil each later sum, so the old value is
    // kept.
    if (!std::isfinite(value)) {
        Log::Error("experience refused an amount that is not finite: {}", value);
        return;
    }
    const double old = m_curExp;
    m_curExp = value;
    LocalSave::SetDouble(CUR_EXP, value);
    // Posted on each change at or above the requirement, not just on the first crossing.
    if (m_maxExp <= value) Send::SendMsg(SendType::CanGradeUp);
    Send::SendMsg(SendType::ExpChange, {value - old, static_cast<float>(value / m_maxExp)});
}

double GradeMgr::GetMaxExp(int curLv) {
    const int period = curLv / WORLD_MUL;
    int position = curLv % WORLD_MUL;
    // A multiple of 25 counts as position 1 of the next period. Level 3 gives 369000 - 240000 +
    // 50000 = 179000 before difficulty; levels 25 and 26 both give 11000 times a million times the
    // difficulty of period 1.
    if (position == 0) position = 1;
    const float d = static_cast<float>(position);
    const float poly = c + (d * (d * a) + d * b);
    m_maxExp = ToolMgr::Pow(1000000.0, period) * poly * DifficultyMgr::Instance().GetDifficulty(period);
    return m_maxExp;
}

float GradeMgr::GradeProgress() const { return static_cast<float>(m_curExp / m_maxExp); }

void GradeMgr::TryGradeUp() {
    if (!CanGradeUp()) return;
    // Emptied before the level rises, so nothing reached from SetCurGrade sees the spent
    // experience.
    SetCurExp(0.0);
    SetCurGrade(m_curGrade + 1);
}

double GradeMgr::GetColletGold() const { return OfflineMgr::Instance().GetEarn() / 3.0; }

void GradeMgr::OnAddExp(const Payload& payload) {
    SetCurExp(m_curExp + payload.Get<double>(0) * RewardMgr::Instance().GetGlobalValue(RewardType::Exp));
}

void GradeMgr::OnCollectLevelUp(const Payload& payload) {
    // The message carries a multiplier: at an earning rate of 900, a 2 pays 300 * 2 = 600.
    CurrencyMgr::Instance().AddGold(GetColletGold() * payload.Get<int>(0));
}

void GradeMgr::OnGradeUpClick(const Payload&) { TryGradeUp(); }

}  // namespace sp
