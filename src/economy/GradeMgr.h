#pragma once

#include "core/MessageTable.h"
#include "core/Singleton.h"

namespace sp {

class Payload;

// The player level (grade) and the experience collected toward the next one.
class GradeMgr : public Singleton<GradeMgr> {
public:
    static constexpr int WORLD_MUL = 25;
    static constexpr const char* GRADE = "Grade";
    static constexpr const char* CUR_EXP = "Cur_Exp";

    void Init();
    void Clear();

    int CurGrade() const { return m_curGrade; }
    // Stores and persists the level, recomputes the requirement and posts GradeChange.
    void SetCurGrade(int value);
    double CurExp() const { return m_curExp; }
    // Stores and persists the experience; posts CanGradeUp once the requirement is met, then ExpChange.
    void SetCurExp(double value);
    double MaxExp() const { return m_maxExp; }

    // Experience needed for a level; also becomes the current requirement.
    double GetMaxExp(int curLv);
    // The gold bonus of a level-up: a third of the park's earning rate.
    double GetColletGold() const;
    float GradeProgress() const;
    bool CanGradeUp() const { return m_maxExp <= m_curExp; }
    // Raises the level by one when the requirement is met; surplus experience is dropped.
    void TryGradeUp();

private:
    static const MessageTable<GradeMgr> messages;
    void InitMsg();
    void ClearMsg();
    void OnAddExp(const Payload& payload);
    void OnGradeUpClick(const Payload& payload);
    void OnCollectLevelUp(const Payload& payload);

    // The experience curve repeats every WORLD_MUL levels, a millionfold higher each time.
    float a = 41000.0f;
    float b = -80000.0f;
    float c = 50000.0f;
    double m_maxExp = 0.0;
    // No level until Init reads it, so the first start announces a rise to level 1.
    int m_curGrade = 0;
    double m_curExp = 0.0;
};

}  // namespace sp
