#pragma once

namespace sp {

// The tutorial steps, in the order they must be completed.
enum class GuideId {
    Slide = 0,
    SlideUpgradeBtn = 1,
    Lift = 2,
    GradeUpgradeBtn = 3,
    GradeUpgradeCollect = 4,
    MoneyBonus = 5,
    MoneyBonusCollect = 6,
    RoleBtn = 7,
    RoleCollectBtn = 8,
    TurntableBtn = 9,
    TurntableCollectBtn = 10,
    OrnamentBtn = 11,
    SignBtn = 12,
    SignCollect = 13,
    FacilityBtn = 14,
    ShowMap = 15,
    MapBtn = 16,
};

inline constexpr int GUIDE_COUNT = 17;

}  // namespace sp
