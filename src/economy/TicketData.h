#pragma once

#include "economy/BaseData.h"

namespace sp {

// The ticket price of a world: its attribute is the gold a visitor pays before multipliers.
class TicketData final : public BaseData {
public:
    static constexpr const char* PRICE_LEVEL = "Price_Level";

    explicit TicketData(int sceneId);
    // The price grows with every level, not by big levels.
    float GetAttribute() const override;

protected:
    void InitData() override;
};

}  // namespace sp
