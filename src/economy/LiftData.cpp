/*
 * Sets the lift's cost and capacity numbers, then loads its level last, once the key and limits
 * are in place.
 */
#include "economy/LiftData.h"

namespace sp {

LiftData::LiftData(int sceneId) : BaseData(sceneId) { InitData(); }

void LiftData::InitData() {
    dataType = DataType::Lifts;
    des = "Lift";
    key = SPEED_LEVEL;
    maxLevel = 88;
    defaultCost = 80.0;
    costMul = 30.0;
    levelMul = 10.0f;
    defaultAttribute = 2.0f;
    addAttribute = 1.0f;
    LoadLevel();
}

}  // namespace sp
