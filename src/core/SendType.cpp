/*
 * Translates between message kinds and their names through one table, in both directions. The
 * lookups rely on the enum's numbers running from 1 without a gap, in the table's order. A new
 * kind therefore needs its name appended here and the count raised along with the enum: a name too
 * few leaves an empty entry at the end, one too many does not compile.
 */
#include "core/SendType.h"

#include <array>

namespace sp {

namespace {

// Indexed by number - 1.
constexpr std::array<std::string_view, SEND_TYPE_COUNT> NAMES = {
    "TimeUpdate",
    "LoadingProgress",
    "SignChane",
    "GradeChange",
    "ExpChange",
    "GoldChange",
    "ScoreChange",
    "RoleChange",
    "SignDayChange",
    "TryUnLockItem",
    "UnLockItemSuccess",
    "UseItemChange",
    "TaskComplete",
    "TaskValueChange",
    "UnlockNewMap",
    "MapChange",
    "ShowTip",
    "DataInfoChange",
    "MapInfoChange",
    "UpgradeDataChange",
    "CanGradeUp",
    "AddExp",
    "GradeUpClick",
    "CollectLevelUp",
    "OpenLevelCollect",
    "AddCustom",
    "VibrationStateChange",
    "MusicStateChange",
    "CollectOffline",
    "SaveLastTime",
    "CheckOffline",
    "RewardUp",
    "GlobalValueChange",
    "RewardOver",
    "RewardTimeChange",
    "LiftArriveBottom",
    "LiftArriveTop",
    "SlideDown",
    "SlideDownOver",
    "BuyTicketOver",
    "EntryCapacityChange",
    "BuyTicketProgress",
    "DropWater",
    "ShowAdBtn",
    "RewardRing",
    "ClickQueue",
    "CloseCollectWindow",
    "ShowClickEffect",
    "LangChange",
    "VideoComplete",
    "StationCapacityChange",
    "ClickSlide",
    "OpenSlideDoor",
    "GateSliderChange",
    "CloseUnlockNewWindow",
    "JustLiftPosition",
    "ShowEnforceGuide",
    "HideEnforceGuide",
    "GuideClickSlide",
    "NormalGuide",
    "CloseNewWorldTipWindow",
    "OpenBoxTimeChange",
    "ReduceWaitTime",
    "RoleInfoChange",
    "DataInfoAttributeChange",
    "IsShowGuide",
    "RequestShowGuide",
    "CompleteGuide",
    "StartShowGuide",
    "FirstLogin",
    "GoldCacheChange",
    "ShowCoin",
    "StopShowUnlockEffect",
    "DiamondChange",
    "ShowDiamond",
    "LoadBanner",
};

}  // namespace

std::string_view SendTypeName(SendType type) {
    const int number = static_cast<int>(type);
    // An enum made by a cast can hold a number outside the table, and 0 would turn into a huge
    // index. GoldChange, 6, reads index 5; 0 and 77 both give the empty view.
    if (number < 1 || number > SEND_TYPE_COUNT) return {};
    return NAMES[static_cast<std::size_t>(number - 1)];
}

std::optional<SendType> SendTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < NAMES.size(); ++i) {
        // The index is turned back into the number: "MapChange" sits at index 15 and yields 16.
        // The match is exact, including case.
        if (NAMES[i] == name) return static_cast<SendType>(static_cast<int>(i) + 1);
    }
    return std::nullopt;
}

}  // namespace sp
