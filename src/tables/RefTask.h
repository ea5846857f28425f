/*
 * Defines the task row, keyed by TaskId, and the task type names its cells may hold.
 */
#pragma once

#include "tables/EnumName.h"
#include "tables/RefTable.h"

#include <array>
#include <string_view>
#include <utility>

namespace sp {

enum class TaskType { Nothing = 0, SignInDay = 1, GradeNum = 2, BestScore = 3, GameTimes = 4, ReliveTimes = 5 };

template <>
struct EnumNames<TaskType> {
    // A cell is matched against these texts, not the numbers: "BestScore" is accepted, "3" is not.
    // A new task type needs an entry here before a table can use it.
    static constexpr std::array<std::pair<std::string_view, TaskType>, 6> members{
        {{"Nothing", TaskType::Nothing},
         {"SignInDay", TaskType::SignInDay},
         {"GradeNum", TaskType::GradeNum},
         {"BestScore", TaskType::BestScore},
         {"GameTimes", TaskType::GameTimes},
         {"ReliveTimes", TaskType::ReliveTimes}}};
};

// A task and its goal. Loaded with the other tables; no feature reads it yet.
class RefTask : public RefTable<RefTask, int> {
public:
    int TaskId = 0;
    sp::TaskType TaskType = sp::TaskType::Nothing;
    int Condition = 0;

    std::string GetFirstKeyName() const override { return "TaskId"; }
    void LoadByLine(const ColumnMap& columns, int lineNumber) override {
        RefBase::LoadByLine(columns, lineNumber);
        // The loader parses the map key from this same column, so both agree; a cell that is no
        // int gives 0 for both.
        TaskId = GetInt("TaskId");
        TaskType = GetEnum<sp::TaskType>("TaskType");
        Condition = GetInt("Condition");
    }
};

}  // namespace sp
