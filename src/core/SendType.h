#pragma once

#include <optional>
#include <string_view>

namespace sp {

// Every kind of message the bus carries. The numbers are fixed: saved data and tools refer to
// them, and reserved kinds keep their number although nothing posts them.
enum class SendType : int {
    TimeUpdate = 1,
    LoadingProgress = 2,
    SignChane = 3,
    GradeChange = 4,
    ExpChange = 5,
    GoldChange = 6,
    ScoreChange = 7,
    RoleChange = 8,
    SignDayChange = 9,
    TryUnLockItem = 10,
    UnLockItemSuccess = 11,
    UseItemChange = 12,
    TaskComplete = 13,
    TaskValueChange = 14,
    UnlockNewMap = 15,
    MapChange = 16,
    ShowTip = 17,
    DataInfoChange = 18,
    MapInfoChange = 19,
    UpgradeDataChange = 20,
    CanGradeUp = 21,
    AddExp = 22,
    GradeUpClick = 23,
    CollectLevelUp = 24,
    OpenLevelCollect = 25,
    AddCustom = 26,
    VibrationStateChange = 27,
    MusicStateChange = 28,
    CollectOffline = 29,
    SaveLastTime = 30,
    CheckOffline = 31,
    RewardUp = 32,
    GlobalValueChange = 33,
    RewardOver = 34,
    RewardTimeChange = 35,
    LiftArriveBottom = 36,
    LiftArriveTop = 37,
    SlideDown = 38,
    SlideDownOver = 39,
    BuyTicketOver = 40,
    EntryCapacityChange = 41,
    BuyTicketProgress = 42,
    DropWater = 43,
    ShowAdBtn = 44,
    RewardRing = 45,
    ClickQueue = 46,
    CloseCollectWindow = 47,
    ShowClickEffect = 48,
    LangChange = 49,
    VideoComplete = 50,
    StationCapacityChange = 51,
    ClickSlide = 52,
    OpenSlideDoor = 53,
    GateSliderChange = 54,
    CloseUnlockNewWindow = 55,
    JustLiftPosition = 56,
    ShowEnforceGuide = 57,
    HideEnforceGuide = 58,
    GuideClickSlide = 59,
    NormalGuide = 60,
    CloseNewWorldTipWindow = 61,
    OpenBoxTimeChange = 62,
    ReduceWaitTime = 63,
    RoleInfoChange = 64,
    DataInfoAttributeChange = 65,
    IsShowGuide = 66,
    RequestShowGuide = 67,
    CompleteGuide = 68,
    StartShowGuide = 69,
    FirstLogin = 70,
    GoldCacheChange = 71,
    ShowCoin = 72,
    StopShowUnlockEffect = 73,
    DiamondChange = 74,
    ShowDiamond = 75,
    LoadBanner = 76,
};

inline constexpr int SEND_TYPE_COUNT = 76;

// The enumerator's name ("GoldChange"); an empty view for a number outside 1..76.
std::string_view SendTypeName(SendType type);
// The kind with that exact enumerator name, or none.
std::optional<SendType> SendTypeFromName(std::string_view name);

}  // namespace sp
