#pragma once

#include "economy/BaseData.h"

namespace sp {

// The chair lift of a world: its attribute is the lift capacity.
class LiftData final : public BaseData {
public:
    static constexpr const char* SPEED_LEVEL = "Speed_Level";

    explicit LiftData(int sceneId);

protected:
    void InitData() override;
};

}  // namespace sp
