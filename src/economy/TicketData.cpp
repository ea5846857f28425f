/*
 * Sets up the ticket price item, loading its level once the key and limits are in place, and
 * computes the price from the level alone.
 */
#include "economy/TicketData.h"

namespace sp {

TicketData::TicketData(int sceneId) : BaseData(sceneId) { InitData(); }

void TicketData::InitData() {
    dataType = DataType::Price;
    des = "Ticket";
    key = PRICE_LEVEL;
    maxLevel = 80;
    defaultCost = 120.0;
    costMul = 30.0;
    levelMul = 10.0f;
    defaultAttribute = 1.0f;
    addAttribute = 0.15f;
    LoadLevel();
}

float TicketData::GetAttribute() const {
    // Level 0 gives 1 * 40 = 40, level 10 gives 81 * 50 = 4050.
    return static_cast<float>((m_level * 8 + 1) * (m_level + 40));
}

}  // namespace sp
