/*
 * Supplies the constants of the slide seats; at level 79 the attribute reaches 2 + 19 * 1 = 21.
 */
#include "economy/CustomersData.h"

namespace sp {

CustomersData::CustomersData(int sceneId) : BaseData(sceneId) { InitData(); }

void CustomersData::InitData() {
    dataType = DataType::Seats;
    des = "Slide Number";
    key = SEAT_LEVEL;
    maxLevel = 79;
    defaultCost = 60.0;
    costMul = 30.0;
    levelMul = 10.0f;
    defaultAttribute = 2.0f;
    addAttribute = 1.0f;
    // Comes last because LoadLevel builds the save key from key.
    LoadLevel();
}

}  // namespace sp
