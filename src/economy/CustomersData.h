#pragma once

#include "economy/BaseData.h"

namespace sp {

// The slide seats of a world: its attribute is the number of visitors sliding at once.
class CustomersData final : public BaseData {
public:
    static constexpr const char* SEAT_LEVEL = "Seat_Data_Level";

    explicit CustomersData(int sceneId);

protected:
    void InitData() override;
};

}  // namespace sp
